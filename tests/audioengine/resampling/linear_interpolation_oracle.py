"""Reference for the converter's linear interpolation, from the standard library only.

Usage: linear_interpolation_oracle.py SOURCE CASES
SOURCE holds interleaved stereo float32 samples, silent outside; each line of CASES is
"position speed count". Prints one line "left right" per output sample: output i is the source at
x = position + i * speed, interpolated between samples floor(x) and floor(x) + 1.
"""
import math
import struct
import sys


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    samples = struct.unpack("<%df" % (len(data) // 4), data)
    frames = len(samples) // 2

    def sample(channel, index):
        return samples[2 * index + channel] if 0 <= index < frames else 0.0

    with open(sys.argv[2]) as f:
        for line in f:
            position, speed, count = line.split()
            position, speed = float(position), float(speed)
            for i in range(int(count)):
                x = position + i * speed
                k = math.floor(x)
                values = (sample(c, k) + (x - k) * (sample(c, k + 1) - sample(c, k)) for c in (0, 1))
                print(" ".join(repr(v) for v in values))


main()
