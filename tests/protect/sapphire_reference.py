#!/usr/bin/env python3
"""A second, independent rendering of the Sapphire II hash, written straight
from the algorithm's description. It produced the expected digests in
sapphire_digest_test.cpp; run it to print them again."""


class Sapphire:
    def __init__(self):
        self.cards = [255 - i for i in range(256)]
        self.rotor, self.ratchet, self.avalanche = 1, 3, 5
        self.last_plain, self.last_cipher = 7, 11

    def step(self, b):
        c = self.cards
        self.ratchet = (self.ratchet + c[self.rotor]) % 256
        self.rotor = (self.rotor + 1) % 256
        t = c[self.last_cipher]
        c[self.last_cipher] = c[self.ratchet]
        c[self.ratchet] = c[self.last_plain]
        c[self.last_plain] = c[self.rotor]
        c[self.rotor] = t
        self.avalanche = (self.avalanche + c[t]) % 256
        out = (b ^ c[(c[self.ratchet] + c[self.rotor]) % 256]
               ^ c[c[(c[self.last_plain] + c[self.last_cipher] + c[self.avalanche]) % 256]])
        self.last_cipher, self.last_plain = out, b
        return out

    def digest(self, data, length):
        for b in data:
            self.step(b)
        for i in range(255, -1, -1):
            self.step(i)
        return bytes(self.step(0) for _ in range(length))


if __name__ == "__main__":
    cases = [b"", b"a", b"password", b"Kp" + b"secretalice", "pässwörd".encode("utf-8"),
             bytes(range(256))]
    for text in cases:
        print(repr(text[:24]), Sapphire().digest(text, 7).hex(), Sapphire().digest(text, 6).hex())
    print("128:", Sapphire().digest(b"password", 128).hex())
