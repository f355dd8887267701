// A program that only carries a version block, for the About box tests.
int main() { return 0; }
