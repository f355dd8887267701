// A program that does nothing; it exists to carry an embedded version block.
int main() { return 0; }
