"""Walks the pages of an Ogg file as the format defines them, independently of the container under
test, and prints one line per page of the first logical stream: "offset granule" (granule -1: no
packet ends on the page), then a last line "end E" with the byte after that stream's last page.

    ogg_page_walk.py FILE
"""
import struct
import sys

HEADER = struct.Struct("<4sBBqIIIB")

with open(sys.argv[1], "rb") as file:
    data = file.read()

offset = 0
first_serial = None
end = 0
while offset + HEADER.size <= len(data):
    capture, _, _, granule, serial, _, _, segments = HEADER.unpack_from(data, offset)
    if capture != b"OggS":
        break
    body = sum(data[offset + HEADER.size:offset + HEADER.size + segments])
    page_end = offset + HEADER.size + segments + body
    if page_end > len(data):
        break
    if first_serial is None:
        first_serial = serial
    if serial == first_serial:
        print(offset, granule)
        end = page_end
    offset = page_end
print("end", end)
