#!/usr/bin/env python3
"""Levels of a sound recording made with `tillwick-drive --record-audio FILE.wav`.

Prints the peak, how many samples went past full scale, the loudness of each second (RMS in dB below
full scale) and the loudest and quietest stretches, so that a play-through can be checked for clipping,
for effects that drown the music and for holes. With --sounds FOLDER it also lists the peak and loudness
of every .wav effect in that folder (the baked sounds), loudest first.

Only the standard library: WAV files of 16-bit integers or 32-bit floats.
"""

import argparse
import array
import math
import operator
import pathlib
import struct
import sys


def read_wav(path):
    """Returns (sample rate, channels, samples as floats in -1..1 or beyond)."""
    data = pathlib.Path(path).read_bytes()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path} is not a WAV file")
    at, fmt, body = 12, None, None
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        if chunk == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", data, at + 8)
        elif chunk == b"data":
            body = data[at + 8:at + 8 + size]
        at += 8 + size + (size & 1)
    if fmt is None or body is None:
        raise ValueError(f"{path} has no format or no samples")
    tag, channels, rate, _, _, bits = fmt
    if tag == 0xFFFE:  # extensible: the real tag is the first two bytes of the sub-format
        tag = 3 if bits == 32 and b"\x03\x00" in data[36:70] else 1
    if tag == 3 and bits == 32:
        samples = array.array("f")
        samples.frombytes(body[:len(body) // 4 * 4])
    elif tag == 1 and bits == 16:
        ints = array.array("h")
        ints.frombytes(body[:len(body) // 2 * 2])
        samples = array.array("f", (s / 32768 for s in ints))
    else:
        raise ValueError(f"{path}: only 16-bit integer and 32-bit float samples are read")
    if sys.byteorder != "little":
        samples.byteswap()
    return rate, channels, samples


def db(value):
    return 20 * math.log10(value) if value > 1e-9 else -180.0


def rms(samples):
    if not samples:
        return 0.0
    return math.sqrt(math.fsum(map(operator.mul, samples, samples)) / len(samples))


def report_recording(path, silent_db):
    rate, channels, samples = read_wav(path)
    per_second = rate * channels
    seconds = len(samples) / per_second
    peak = max(map(abs, samples), default=0.0)
    over = sum(1 for s in samples if s > 1.0 or s < -1.0)
    print(f"{path}: {seconds:.1f} s, {rate} Hz, {channels} channels")
    print(f"  peak {db(peak):+.1f} dBFS, {over} samples past full scale")
    levels = []
    for start in range(0, len(samples), per_second):
        second = samples[start:start + per_second]
        levels.append((db(rms(second)), db(max(map(abs, second), default=0.0)), start // per_second))
    heard = sorted(level for level, _, _ in levels if level > silent_db)
    if heard:
        print(f"  loudness of the seconds heard ({len(heard)} of {len(levels)}): "
              f"quietest {heard[0]:.1f}, median {heard[len(heard) // 2]:.1f}, loudest {heard[-1]:.1f} dB")
    print("  loudest seconds: " + ", ".join(f"{s} s ({l:.1f} dB, peak {p:+.1f})"
                                            for l, p, s in sorted(levels, reverse=True)[:8]))
    silent = [s for l, _, s in levels if l <= silent_db]
    if silent:
        print(f"  {len(silent)} silent seconds, the first at {silent[0]} s")
    return over


def report_sounds(folder):
    rows = []
    for file in sorted(pathlib.Path(folder).glob("*.wav")):
        _, _, samples = read_wav(file)
        rows.append((db(rms(samples)), db(max(map(abs, samples), default=0.0)), file.stem))
    rows.sort(reverse=True)
    print(f"{folder}: {len(rows)} sounds, loudest first (RMS dB, peak dBFS)")
    for level, peak, name in rows:
        print(f"  {level:6.1f} {peak:+6.1f}  {name}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("recordings", nargs="*", help="WAV files written by --record-audio")
    parser.add_argument("--sounds", help="a folder of baked .wav effects to compare")
    parser.add_argument("--silent", type=float, default=-60, help="a second at or below this many dB is silent")
    args = parser.parse_args()
    over = sum(report_recording(path, args.silent) for path in args.recordings)
    if args.sounds:
        report_sounds(args.sounds)
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
