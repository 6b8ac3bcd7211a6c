"""Reads the three MEP-7000 library files on its own, from the file layout alone (struct, no program
code), and prints what it found as JSON. Every layout rule it checks (tags, header sizes, total sizes,
constant fields, text lengths, group lists against their children) that fails is listed in "errors".

Usage: read_mep_library.py LIBRARY_FOLDER [LOCALE]
With a locale, "icu_title_order" holds the title order that ICU's collator gives for it (numeric
ordering on, case level off; the Japanese collator at quaternary strength with the case level)."""
import json
import os
import struct
import sys

try:
    import icu
except ImportError:  # another python3 ahead of Debian's, which carries Debian's ICU binding
    if sys.executable != '/usr/bin/python3' and os.path.exists('/usr/bin/python3'):
        os.execv('/usr/bin/python3', ['/usr/bin/python3'] + sys.argv)
    raise

errors = []


def fail(text):
    errors.append(text)


class Atom:
    def __init__(self, data, offset, tag, header_size):
        self.data = data
        self.offset = offset
        found = data[offset:offset + 4].decode('latin-1')
        self.header, self.total = struct.unpack_from('<ii', data, offset + 4)
        if found != tag:
            fail(f'{tag} expected at {offset}, found {found!r}')
        if self.header != header_size:
            fail(f'{tag} at {offset}: header size {self.header}, expected {header_size}')

    def field(self, fmt, at):
        return struct.unpack_from('<' + fmt, self.data, self.offset + at)[0]

    def body(self):
        return self.offset + self.header

    def end(self):
        return self.offset + self.total


def check_end(atom, tag, reached):
    if reached != atom.end():
        fail(f'{tag} at {atom.offset}: total size {atom.total}, content ends at {reached - atom.offset}')


def read_string(data, offset, kind):
    atom = Atom(data, offset, 'pdst', 24)
    found_kind, index, length = atom.field('i', 12), atom.field('i', 16), atom.field('i', 20)
    if found_kind != kind:
        fail(f'pdst at {offset}: kind {found_kind}, expected {kind}')
    raw = data[atom.body():atom.body() + length]
    units = len(raw) // 2
    while units > 0 and raw[2 * units - 2:2 * units] == b'\0\0':
        units -= 1
    text = raw[:2 * units].decode('utf-16-le')
    expected = 2 * units + 2 + (2 if units % 2 == 0 else 0)
    if length != expected or length % 4 != 0:
        fail(f'pdst at {offset}: L {length} for {units} units')
    if kind >= 3 and index != 0:
        fail(f'pdst at {offset}: kind {kind} with text index {index}')
    check_end(atom, 'pdst', atom.body() + length)
    return atom.end(), {'kind': kind, 'index': index, 'length': length, 'text': text}


def read_track_list(data):
    pdtl = Atom(data, 0, 'pdtl', 16)
    count = pdtl.field('i', 12)
    tracks = []
    at = pdtl.body()
    for position in range(count):
        pdti = Atom(data, at, 'pdti', 48)
        fields = struct.unpack_from('<iBBBBiiiihhii', data, at + 12)
        strings_count, code, one, zero1, zero2, index, index2, size, minus1, number, bpm, minus2, top = fields
        if (strings_count, one, zero1, zero2, minus1, minus2, top) != (5, 1, 0, 0, -1, -1, 8388607):
            fail(f'pdti {position}: constant fields {fields}')
        if index != position or index2 != position:
            fail(f'pdti {position}: indices {index}, {index2}')
        at = pdti.body()
        texts = []
        for kind in range(5):
            at, text = read_string(data, at, kind)
            texts.append(text)
        check_end(pdti, 'pdti', at)
        tracks.append({'format': code, 'index': index, 'file_size': size, 'track_number': number,
                       'bpm': bpm, 'texts': texts})
    check_end(pdtl, 'pdtl', at)
    if at != len(data):
        fail(f'PDTL.DB has {len(data) - at} bytes after its atom')
    return pdtl.total, tracks


def read_list(data, offset):
    pdba = Atom(data, offset, 'pdba', 20)
    list_type, category, zero, full, count = struct.unpack_from('<BBBBi', data, offset + 12)
    if (zero, full) != (0, 255):
        fail(f'pdba at {offset}: fields {zero}, {full}')
    width = 1 if list_type == 1 else 4
    values = list(struct.unpack_from(f'<{count * width}i', data, pdba.body()))
    entries = values if width == 1 else [values[i:i + 4] for i in range(0, len(values), 4)]
    check_end(pdba, 'pdba', pdba.body() + 4 * width * count)
    return pdba.end(), {'type': list_type, 'category': category, 'entries': entries}


def check_groups(category, lists):
    """Each group entry: its own index, children that follow on from the previous group's, and the
    first track of its first child. Each group list gets "members": the tracks of each group."""
    track_list = lists[0]['entries']
    below = None  # the list one level down: tracks for album groups
    below_members = [[track] for track in track_list]
    for level_list in reversed(lists[1:]):
        entries = level_list['entries']
        level_list['members'] = [sum(below_members[e[1]:e[1] + e[2]], []) for e in entries]
        below_members = level_list['members']
        next_child = 0
        for own, (first_track, first_child, children, index) in enumerate(entries):
            if index != own or first_child != next_child or children < 1:
                fail(f'pdbi {category} list {level_list["category"]} entry {own}: {first_track, first_child, children, index}')
            child_first_track = track_list[first_child] if below is None else below[first_child][0] if first_child < len(below) else None
            if first_track != child_first_track:
                fail(f'pdbi {category} list {level_list["category"]} entry {own}: first track {first_track}, child gives {child_first_track}')
            next_child = first_child + children
        if next_child != (len(track_list) if below is None else len(below)):
            fail(f'pdbi {category} list {level_list["category"]}: children end at {next_child}')
        below = entries


def read_browse_lists(data):
    pdbl = Atom(data, 0, 'pdbl', 16)
    if pdbl.field('i', 12) != 4:
        fail(f'pdbl count {pdbl.field("i", 12)}')
    at = pdbl.body()
    indices = []
    for _ in range(4):
        pdbi = Atom(data, at, 'pdbi', 20)
        count, category = pdbi.field('i', 12), pdbi.field('i', 16)
        at = pdbi.body()
        lists = []
        for _ in range(count):
            at, found = read_list(data, at)
            lists.append(found)
        check_end(pdbi, 'pdbi', at)
        expected_types = [(1, 3)] + [(2, c) for c in range(category, 3)] if category < 3 else [(1, 3)]
        if [(l['type'], l['category']) for l in lists] != expected_types:
            fail(f'pdbi {category}: lists {[(l["type"], l["category"]) for l in lists]}')
        check_groups(category, lists)
        indices.append({'count': count, 'category': category, 'lists': lists})
    check_end(pdbl, 'pdbl', at)
    return pdbl.total, indices


def icu_title_order(tracks, locale):
    collator = icu.Collator.createInstance(icu.Locale(locale))
    collator.setAttribute(icu.UCollAttribute.NUMERIC_COLLATION, icu.UCollAttributeValue.ON)
    collator.setAttribute(icu.UCollAttribute.CASE_LEVEL, icu.UCollAttributeValue.OFF)
    if locale == 'ja_JP':
        collator.setAttribute(icu.UCollAttribute.STRENGTH, icu.UCollAttributeValue.QUATERNARY)
        collator.setAttribute(icu.UCollAttribute.CASE_LEVEL, icu.UCollAttributeValue.ON)
    titles = sorted(((t['texts'][3]['text'], t['index']) for t in tracks), key=lambda p: (collator.getSortKey(p[0]), p[1]))
    return [index for _, index in titles]


def main():
    folder = sys.argv[1]
    read = lambda name: open(os.path.join(folder, name), 'rb').read()
    header = read('PDDB.DB')
    pddb = Atom(header, 0, 'pddb', 32)
    fields = list(struct.unpack_from('<iiiihh', header, 12))
    tracks_size, tracks = read_track_list(read('PDTL.DB'))
    lists_size, indices = read_browse_lists(read('PDBL.DB'))
    if len(header) != 32:
        fail(f'PDDB.DB is {len(header)} bytes')
    if pddb.total != 32 + len(read('PDTL.DB')) + len(read('PDBL.DB')):
        fail(f'pddb total {pddb.total}')
    result = {'pddb': fields, 'pddb_total': pddb.total, 'tracks': tracks, 'browse': indices, 'errors': errors}
    if len(sys.argv) > 2:
        result['icu_title_order'] = icu_title_order(tracks, sys.argv[2])
    print(json.dumps(result, ensure_ascii=False))


main()
