#!/usr/bin/env python3
"""Writes the hostile backups of the restore tests: archives whose bytes
are sound but whose manifest or entries lie. Uses the archive writer of
../archive/make_archives.py; run it in this folder."""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'archive'))
import zlib  # noqa: E402

from make_archives import chained, write  # noqa: E402


def manifest(**values):
    fields = dict(Programm='6', Major='2', Minor='15', Ident='1', BasisPfad='/home/anna/Filme/', **{
        'DB-Name': 'Filme', 'DB-Start': '3', 'DB-Ende': '3'})
    fields.update({k.replace('_', '-'): v for k, v in values.items()})
    return ''.join('%s=%s\r\n' % kv for kv in fields.items()).encode('utf-8')


PROGRAM = b'[Optionen]\nAnsicht=1\n'
OPTIONS = b'[Anzeige]\nKapazit\xc3\xa4t=1\n'
NOT_A_CATALOGUE = random.Random(7).randbytes(4096)


def backup(man, table=('DB/Katalog.DB', NOT_A_CATALOGUE), extra=()):
    return chained([('TVX2-Backup.txt', man), ('TVX2_Main.inf', PROGRAM), ('Filme.tx2db', OPTIONS), table]
                   + list(extra))


def main():
    write('no-manifest.tx2bk', chained([('Liesmich.txt', b'Hallo'), ('TVX2_Main.inf', PROGRAM)]))
    write('other-program.tx2bk', backup(manifest(Programm='5')))
    write('old-major.tx2bk', backup(manifest(Major='1')))
    write('new-major.tx2bk', backup(manifest(Major='3', Minor='7')))
    write('new-minor.tx2bk', backup(manifest(Minor='16')))
    write('name-elsewhere.tx2bk', backup(manifest(DB_Name='../../Fremd')))
    write('base-elsewhere.tx2bk', backup(manifest(BasisPfad='/home/anna/../../etc/')))
    write('base-relative.tx2bk', backup(manifest(BasisPfad='Filme/')))
    write('range-settings.tx2bk', backup(manifest(DB_Start='1', DB_Ende='3')))
    write('range-beyond.tx2bk', backup(manifest(DB_Ende='40')))
    write('not-a-table.tx2bk', backup(manifest(), ('DB/../../boese.sh', b'#!/bin/sh\n')))
    write('not-a-catalogue.tx2bk', backup(manifest()))
    zeros = zlib.compress(b'\0' * (8 << 20), 9)
    write('bomb-table.tx2bk', backup(manifest(), ('DB/Katalog.DB', b'\0' * 1000, zeros)))
    crc = bytearray(zlib.compress(NOT_A_CATALOGUE))
    crc[-2] ^= 0x55
    write('damaged-table.tx2bk', backup(manifest(), ('DB/Katalog.DB', NOT_A_CATALOGUE, bytes(crc))))


if __name__ == '__main__':
    main()
