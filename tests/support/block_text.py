"""Memory-block base-64 text: the decimal byte count, a dot, then the bytes six bits per character,
least significant bits first. Point blocks hold an int32 count, then int32 position and float32
value per point, little-endian.

    block_text.py encode POS VAL [POS VAL ...]   prints the text of that point block
    block_text.py decode TEXT                    prints "pos value" per point
    block_text.py decode-tagged TEXT             the same for points that carry an int32 tag after
                                                 their value: prints "pos value tag" per point
    block_text.py zlib TEXT                      prints the text of TEXT's zlib stream
"""
import struct
import sys
import zlib

ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def encode(data: bytes) -> str:
    bits = int.from_bytes(data, "little")
    count = (len(data) * 8 + 5) // 6
    return f"{len(data)}." + "".join(ALPHABET[(bits >> (6 * i)) & 63] for i in range(count))


def decode(text: str) -> bytes:
    size, _, digits = text.partition(".")
    bits = sum(ALPHABET.index(c) << (6 * i) for i, c in enumerate(digits))
    return (bits & ((1 << (8 * int(size))) - 1)).to_bytes(int(size), "little")


def points_block(pairs):
    return struct.pack("<i", len(pairs)) + b"".join(struct.pack("<if", int(p), float(v)) for p, v in pairs)


def block_points(data: bytes, layout="<if"):
    (count,) = struct.unpack_from("<i", data)
    size = struct.calcsize(layout)
    return [struct.unpack_from(layout, data, 4 + size * i) for i in range(count)]


if __name__ == "__main__":
    if sys.argv[1] == "encode":
        values = sys.argv[2:]
        print(encode(points_block(list(zip(values[0::2], values[1::2])))))
    elif sys.argv[1] == "decode-tagged":
        for position, value, tag in block_points(decode(sys.argv[2]), "<ifi"):
            print(position, f"{value:g}", tag)
    elif sys.argv[1] == "zlib":
        print(encode(zlib.compress(sys.argv[2].encode())))
    else:
        for position, value in block_points(decode(sys.argv[2])):
            print(position, f"{value:g}")
