#!/usr/bin/env python3
"""Draws the program's 64 x 64 icon, netzlabor.png: four stations on a ring
in the program's own colours (black, cyan, yellow, white, red).
Run: python3 data/make_icon.py  (writes data/netzlabor.png beside it)."""
import math
import os
import struct
import zlib

N = 64
SCHWARZ = (0, 0, 0)
TUERKIS = (0, 170, 170)
GELB = (255, 255, 85)
WEISS = (255, 255, 255)
ROT = (170, 0, 0)

bild = [[SCHWARZ for _ in range(N)] for _ in range(N)]


def punkt(x, y, farbe):
    if 0 <= x < N and 0 <= y < N:
        bild[y][x] = farbe


def ring(cx, cy, r, dicke, farbe):
    for y in range(N):
        for x in range(N):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r - dicke / 2 <= d <= r + dicke / 2:
                punkt(x, y, farbe)


def kasten(x1, y1, x2, y2, rand, fuellung):
    for y in range(y1, y2 + 1):
        for x in range(x1, x2 + 1):
            aussen = x in (x1, x2) or y in (y1, y2)
            punkt(x, y, rand if aussen else fuellung)


def linie(x1, y1, x2, y2, farbe):
    schritte = max(abs(x2 - x1), abs(y2 - y1))
    for i in range(schritte + 1):
        punkt(round(x1 + (x2 - x1) * i / schritte), round(y1 + (y2 - y1) * i / schritte), farbe)


C = N / 2
ring(C, C, 19, 4, TUERKIS)
# Four stations, joined to the ring.
for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
    sx, sy = round(C + dx * 26), round(C + dy * 26)
    linie(round(C + dx * 21), round(C + dy * 21), sx, sy, TUERKIS)
    kasten(sx - 5, sy - 4, sx + 5, sy + 4, GELB, SCHWARZ)
    kasten(sx - 2, sy - 1, sx + 2, sy + 1, WEISS, WEISS)
# The token on its way, upper right.
a = math.radians(-45)
tx, ty = C + 19 * math.cos(a), C + 19 * math.sin(a)
for y in range(N):
    for x in range(N):
        if math.hypot(x + 0.5 - tx, y + 0.5 - ty) <= 4:
            punkt(x, y, ROT)


def png(pfad):
    roh = b"".join(b"\x00" + bytes(c for p in zeile for c in p) for zeile in bild)

    def block(art, daten):
        return (struct.pack(">I", len(daten)) + art + daten +
                struct.pack(">I", zlib.crc32(art + daten) & 0xFFFFFFFF))

    with open(pfad, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(block(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 2, 0, 0, 0)))
        f.write(block(b"IDAT", zlib.compress(roh, 9)))
        f.write(block(b"IEND", b""))


png(os.path.join(os.path.dirname(os.path.abspath(__file__)), "netzlabor.png"))
