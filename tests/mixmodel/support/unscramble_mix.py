"""Turns a mix document file back into its narrow XML text, with nothing but the standard library.

    unscramble_mix.py MIX_FILE XML_FILE [START_INDEX]

The file is a zlib stream XORed byte by byte with a 17-character key and a zero byte after it; the
key index starts at START_INDEX (5 for files, the byte size modulo 18 for blobs) and moves by 2
before every byte, from 17 on to 1 and from 16 on to 0. Fails unless the stream starts with 78 9C.
"""
import sys
import zlib

KEY = b"Vq7Kx2RmZ9tLp4WcH\0"


def unscramble(data: bytes, index: int) -> bytes:
    out = bytearray()
    for byte in data:
        index = index - 16 if index + 2 > 17 else index + 2
        out.append(byte ^ KEY[index])
    return bytes(out)


def main() -> None:
    data = open(sys.argv[1], "rb").read()
    start = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    stream = unscramble(data, start % 18)
    if stream[:2] != b"\x78\x9c":
        sys.exit("not a zlib stream at the default level: " + stream[:2].hex())
    open(sys.argv[2], "wb").write(zlib.decompress(stream))


main()
