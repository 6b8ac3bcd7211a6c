"""Writes and reads iTunes library files for the import's tests, independently of the program.

  itunes_library.py write SPEC.json OUT.xml
      SPEC: {"tracks": [{...track keys...}], "playlists": [{...}], "replace": [[old, new], ...]}
      Written with plistlib; values of "Date Added" are ISO texts ("2008-03-12T14:30:00Z"). The
      tracks dictionary is keyed by each track's "Track ID". "replace" edits the written text.
  itunes_library.py expect OUT.xml
      One JSON line per track dictionary, with the values an importer derives: texts decoded and
      trimmed, "total time" in seconds, "rating" / 20, dates in milliseconds UTC, integers read with
      their "0x" or leading "0" prefix. Keys are matched without regard to case.
"""
import datetime
import json
import plistlib
import sys
import xml.etree.ElementTree as ET


def write(spec_path, out_path):
    with open(spec_path, encoding="utf-8") as f:
        spec = json.load(f)
    tracks = {}
    for track in spec.get("tracks", []):
        track = dict(track)
        for key, value in list(track.items()):
            if key == "Date Added":
                track[key] = datetime.datetime.strptime(value, "%Y-%m-%dT%H:%M:%SZ")
        tracks[str(track["Track ID"])] = track
    library = {"Major Version": 1, "Minor Version": 1, "Tracks": tracks, "Playlists": spec.get("playlists", [])}
    # iTunes writes the tracks before the playlists that refer to them.
    text = plistlib.dumps(library, sort_keys=False).decode("utf-8")
    for old, new in spec.get("replace", []):
        text = text.replace(old, new)
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(text)


def integer(text):
    text = text.strip()
    if text.lower().startswith("0x"):
        return int(text, 16)
    if len(text) > 1 and text.startswith("0"):
        return int(text, 8)
    return int(text)


def value_of(element):
    if element.tag == "string":
        return (element.text or "").strip()
    if element.tag == "integer":
        return integer(element.text)
    if element.tag == "date":
        moment = datetime.datetime.strptime(element.text, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc)
        return int(moment.timestamp()) * 1000
    return None


def expect(path):
    root = ET.parse(path).getroot()
    top = root.find("dict")
    children = list(top)
    tracks = next(children[i + 1] for i in range(0, len(children), 2) if children[i].text == "Tracks")
    entries = list(tracks)
    for i in range(0, len(entries), 2):
        fields = list(entries[i + 1])
        track = {fields[j].text.lower(): value_of(fields[j + 1]) for j in range(0, len(fields), 2)}
        if "total time" in track:
            track["total time"] //= 1000
        track["rating"] = track.get("rating", 0) // 20
        print(json.dumps(track, ensure_ascii=False))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3])
    else:
        expect(sys.argv[2])
