#!/usr/bin/env python3
"""Writes the golden and the damaged archives of the tests, byte by byte
from the format's tables (5-byte start, 168-byte headers, little-endian,
each entry one zlib stream). Run it in this folder; the files are kept in
the repository, so the tests never need Python."""
import random
import struct
import zlib

DATE = 46000.5  # 09.12.2025 12:00:00, the file date of every golden entry


def header(number, name, usize, data_pos, csize, next_pos, first_vol=0, last_vol=0, last_pos=None,
           date=DATE, raw_name=None):
    encoded = raw_name if raw_name is not None else name.encode('cp1252')
    assert len(encoded) <= 103
    if last_pos is None:
        last_pos = data_pos + csize - 1
    h = struct.pack('<id', number, date)
    h += struct.pack('<ii', last_vol, last_pos)
    h += bytes([len(encoded)]) + encoded + b'\0' * (103 - len(encoded))
    h += struct.pack('<iiiii', next_pos, usize, data_pos, csize, first_vol)
    h += b'\0' * 24
    assert len(h) == 168
    return h


def chained(entries, level=-1):
    """entries: list of (name, content) or (name, content, stream)"""
    out = bytearray(struct.pack('<ib', len(entries), 0))
    for i, entry in enumerate(entries):
        name, content = entry[0], entry[1]
        stream = entry[2] if len(entry) > 2 else zlib.compress(content, level)
        pos = len(out)
        data = pos + 168
        out += header(i + 1, name, len(content), data, len(stream), data + len(stream))
        out += stream
    return bytes(out)


def directory_first(entries, volume_size, level=-1):
    """The directory in volume 1, the streams after it, a volume full at
    volume_size bytes (volume 1 included); returns the list of volumes."""
    streams = [zlib.compress(c, level) for _, c in entries]
    count = len(entries)
    volumes = [bytearray()]
    dir_size = 5 + 168 * count
    placed = []
    vol, pos = 1, dir_size
    for s in streams:
        first_vol, data_pos = vol, pos
        left = len(s)
        while left:
            room = volume_size - pos
            if room <= 0:
                vol, pos = vol + 1, 0
                continue
            take = min(room, left)
            pos += take
            left -= take
        placed.append((first_vol, data_pos, vol, pos - 1))
    out = [bytearray() for _ in range(vol)]
    out[0] += struct.pack('<ib', count, 1)
    for i, ((name, content), s, (fv, dp, lv, lp)) in enumerate(zip(entries, streams, placed)):
        out[0] += header(i + 1, name, len(content), dp, len(s), 5 + 168 * (i + 1), fv, lv, lp)
    flat = b''.join(streams)
    at = 0
    vol_index = 0
    space = volume_size - len(out[0])
    while at < len(flat):
        take = min(space, len(flat) - at)
        out[vol_index] += flat[at:at + take]
        at += take
        if at < len(flat):
            vol_index += 1
            space = volume_size
    return [bytes(v) for v in out]


MANIFEST = b'Programm=6\r\nMajor=2\r\nMinor=15\r\nIdent=1\r\nBasisPfad=/home/anna/Filme/\r\nDB-Name=Filme\r\n' \
           b'DB-Start=3\r\nDB-Ende=3\r\n'
TEXT = ('Zeile mit Umlauten: \xe4\xf6\xfc \xdf\n' * 40).encode('cp1252')
ENTRIES = [
    ('TVX2-Backup.txt', MANIFEST),
    ('B\xfccher.txt', TEXT),
    ('leer.bin', b''),
    ('DB/Katalog.DB', random.Random(19).randbytes(2048)),
]


def write(name, data):
    with open(name, 'wb') as f:
        f.write(data)


def main():
    # The files the golden archives are made of, for the tests to compare.
    import os
    for name, content in ENTRIES:
        path = os.path.join('sources', name.replace('/', os.sep))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write(path, content)
    write(os.path.join('sources', 'lang.txt'), TEXT)
    write('empty.tx2bk', struct.pack('<ib', 0, 0))
    write('chained.tx2bk', chained(ENTRIES))
    # The old form: full Windows paths, an entry of exactly 103 characters.
    long_name = 'C:\\' + 'x' * 91 + '\\lang.txt'
    assert len(long_name) == 103
    write('fullpaths.tx2bk', chained([('C:\\TEMP\\TVX2-Backup.txt', MANIFEST), (long_name, TEXT)], 9))
    for i, volume in enumerate(directory_first(ENTRIES, 1000)):
        write('Daten.tx2bk' if i == 0 else 'Daten.%d' % (i + 1), volume)

    # Damaged and hostile archives, each with one lie.
    good = bytearray(chained(ENTRIES))
    loop = bytearray(good)
    struct.pack_into('<i', loop, 5 + 124, 5)  # the first header points at itself
    write('bad-loop.tx2bk', bytes(loop))
    count = bytearray(good)
    struct.pack_into('<i', count, 0, 0x7fffffff)
    write('bad-count.tx2bk', bytes(count))
    negative = bytearray(good)
    struct.pack_into('<i', negative, 0, -3)
    write('bad-negative-count.tx2bk', bytes(negative))
    size = bytearray(good)
    struct.pack_into('<i', size, 5 + 128, 0x7ffffff0)  # 2 GB out of a few bytes
    write('bad-claimed-size.tx2bk', bytes(size))
    # A real bomb: 4 MB of zeros that the header calls 300 bytes.
    zeros = zlib.compress(b'\0' * (4 << 20), 9)
    write('bad-bomb.tx2bk', chained([('TVX2-Backup.txt', MANIFEST), ('bombe.bin', b'\0' * 300, zeros)]))
    # A stream cut short, and one whose checksum is wrong.
    cut = zlib.compress(TEXT)[:-20]
    write('bad-truncated-stream.tx2bk', chained([('TVX2-Backup.txt', MANIFEST), ('kurz.txt', TEXT, cut)]))
    crc = bytearray(zlib.compress(TEXT))
    crc[-1] ^= 0xff
    write('bad-checksum.tx2bk', chained([('TVX2-Backup.txt', MANIFEST), ('pruef.txt', TEXT, bytes(crc))]))
    write('bad-short-header.tx2bk', bytes(good[:5 + 100]))
    write('bad-short-start.tx2bk', bytes(good[:3]))
    write('bad-dotdot.tx2bk', chained([('TVX2-Backup.txt', MANIFEST), ('..\\..\\boese.txt', TEXT),
                                       ('boese/..', TEXT)]))
    write('bad-flag.tx2bk', bytes(good[:4]) + b'\x07' + bytes(good[5:]))
    # Interrupted writing: the count says two, the last header has no positions.
    part = bytearray(chained(ENTRIES[:1]))
    struct.pack_into('<i', part, 0, 2)
    part += header(2, 'B\xfccher.txt', len(TEXT), 0, 0, 0)
    write('bad-interrupted.tx2bk', bytes(part))


if __name__ == '__main__':
    main()
