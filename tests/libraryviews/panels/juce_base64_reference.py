#!/usr/bin/env python3
"""Decodes the base-64 text of juce::MemoryBlock::toBase64Encoding, written independently of the
program's decoder: the decimal byte count, ".", then six bits per character from the alphabet below,
least significant bits first. Usage: juce_base64_reference.py TEXT_FILE OUTPUT_FILE"""
import sys

ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def decode(text):
    count, dot, body = text.strip().partition(".")
    if not dot or not count.isdigit():
        raise ValueError("no byte count")
    size = int(count)
    value = 0
    for position, character in enumerate(body):
        value |= ALPHABET.index(character) << (6 * position)
    if len(body) != (size * 8 + 5) // 6:
        raise ValueError("the characters do not carry the byte count")
    return (value & ((1 << (8 * size)) - 1)).to_bytes(size, "little")


if __name__ == "__main__":
    with open(sys.argv[1], encoding="ascii") as source:
        data = decode(source.read())
    with open(sys.argv[2], "wb") as target:
        target.write(data)
