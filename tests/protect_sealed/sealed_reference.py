#!/usr/bin/python3
"""A second reader and writer of Korrin sealed files, written from
docs/SEALED_FORMAT.md alone, with Debian's python3-nacl.

  sealed_reference.py seal PASSWORD_FILE IN OUT NAME TYPE AUTHOR [OPS MEMORY_KIB SHIFT]
  sealed_reference.py open PASSWORD_FILE IN OUT
      (prints the name, type and author, one a line; exit 2 for a wrong
       password, 3 for a damaged file, 4 for anything else refused)
"""
import os
import struct
import sys

import nacl.bindings as b
import nacl.encoding
import nacl.exceptions
import nacl.hash
import nacl.pwhash.argon2id

MAGIC = b"\x89KRS\r\n\x1a\n"
HEADER = 104


class Refused(Exception):
    def __init__(self, code, why):
        super().__init__(why)
        self.code = code


def blake2b(data, size, key=b"", salt=b"", person=b""):
    return nacl.hash.blake2b(data, digest_size=size, key=key, salt=salt, person=person,
                             encoder=nacl.encoding.RawEncoder)


def master_key(password, salt, ops, memory_kib):
    return nacl.pwhash.argon2id.kdf(32, password, salt, opslimit=ops, memlimit=memory_kib * 1024)


def file_key(master, key_id):
    return blake2b(b"", 32, key=master, salt=struct.pack("<Q", key_id) + bytes(8),
                   person=b"KrnSeal1" + bytes(8))


def key_check(master, header):
    return blake2b(header[:44], 16, key=master, person=b"KrnSealKeyCheck1")


def chunk_lengths(payload, shift):
    size = 1 << shift
    count = max(1, -(-payload // size))
    return [size] * (count - 1) + [payload - (count - 1) * size]


def seal(password, original, name, type_, author, ops, memory_kib, shift):
    record = b"".join(struct.pack("<H", len(t)) + t
                      for t in (name.encode(), type_.encode(), author.encode()))
    payload = struct.pack("<I", len(record)) + record + original
    salt, key_id, prefix = os.urandom(16), struct.unpack("<Q", os.urandom(8))[0], os.urandom(16)
    master = master_key(password, salt, ops, memory_kib)
    head = MAGIC + bytes([1, 1, 1, 0]) + struct.pack("<II", ops, memory_kib) + salt + \
        struct.pack("<Q", key_id)
    head += key_check(master, head) + bytes([shift, 0, 0, 0]) + prefix + \
        struct.pack("<Q", len(payload))
    head += blake2b(head, 16)
    key = file_key(master, key_id)
    out, at = [head], 0
    lengths = chunk_lengths(len(payload), shift)
    for i, length in enumerate(lengths):
        last = bytes([1 if i == len(lengths) - 1 else 0])
        out.append(b.crypto_aead_xchacha20poly1305_ietf_encrypt(
            payload[at:at + length], head + last, prefix + struct.pack("<Q", i), key))
        at += length
    return b"".join(out)


def open_(password, data):
    if data[:8] != MAGIC:
        raise Refused(4, "not a sealed file")
    head = data[:HEADER]
    if len(head) < HEADER or blake2b(head[:88], 16) != head[88:104]:
        raise Refused(3, "damaged")
    if head[8:11] != b"\x01\x01\x01" or head[11] or head[61:64] != bytes(3):
        raise Refused(4, "another version")
    ops, memory_kib = struct.unpack_from("<II", head, 12)
    if ops > 10 or memory_kib > 1024 * 1024:
        raise Refused(4, "cost past the ceiling")
    shift = head[60]
    if not 12 <= shift <= 24:
        raise Refused(3, "damaged")
    (key_id,) = struct.unpack_from("<Q", head, 36)
    prefix = head[64:80]
    (payload_bytes,) = struct.unpack_from("<Q", head, 80)
    master = master_key(password, head[20:36], ops, memory_kib)
    if key_check(master, head) != head[44:60]:
        raise Refused(2, "wrong password")
    lengths = chunk_lengths(payload_bytes, shift)
    if len(data) != HEADER + payload_bytes + 16 * len(lengths):
        raise Refused(3, "damaged")
    key = file_key(master, key_id)
    payload, at = [], HEADER
    for i, length in enumerate(lengths):
        last = bytes([1 if i == len(lengths) - 1 else 0])
        try:
            payload.append(b.crypto_aead_xchacha20poly1305_ietf_decrypt(
                data[at:at + length + 16], head + last, prefix + struct.pack("<Q", i), key))
        except nacl.exceptions.CryptoError:
            raise Refused(3, "damaged")
        at += length + 16
    payload = b"".join(payload)
    (record,) = struct.unpack_from("<I", payload, 0)
    texts, at = [], 4
    for limit in (255, 127, 1024):
        (length,) = struct.unpack_from("<H", payload, at)
        if length > limit:
            raise Refused(3, "damaged")
        texts.append(payload[at + 2:at + 2 + length].decode())
        at += 2 + length
    if at != 4 + record:
        raise Refused(3, "damaged")
    return texts, payload[at:]


def main(argv):
    with open(argv[2], "rb") as f:
        password = f.read()
    with open(argv[3], "rb") as f:
        data = f.read()
    if argv[1] == "seal":
        ops, memory_kib, shift = (map(int, argv[8:11]) if len(argv) > 8 else (3, 128 * 1024, 18))
        sealed = seal(password, data, argv[5], argv[6], argv[7], ops, memory_kib, shift)
        with open(argv[4], "wb") as f:
            f.write(sealed)
        return 0
    try:
        texts, original = open_(password, data)
    except Refused as refused:
        print(refused, file=sys.stderr)
        return refused.code
    with open(argv[4], "wb") as f:
        f.write(original)
    print("\n".join(texts))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
