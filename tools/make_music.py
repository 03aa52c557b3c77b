#!/usr/bin/env python3
"""Writes assets/music.wav: the game's calm looping tune (22050 Hz, mono, 16-bit).

Four bars in D over a soft drone: a bell-like arpeggio and a slow flute-like melody.
Every note is mixed into a circular buffer, so tails that run past the end sound at
the start and the track loops without a seam. Run from anywhere; needs only Python 3.

    python3 tools/make_music.py [output.wav]
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
BPM = 90
BEATS = 16
BEAT = 60.0 / BPM
N = int(round(RATE * BEAT * BEATS))
TAU = 2 * math.pi


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def looped(f):
    """The nearest frequency that completes whole cycles over the loop."""
    length = N / RATE
    return max(1, round(f * length)) / length


buf = [0.0] * N


def add_note(start_beat, beats, midi, amp, voice):
    start = int(round(start_beat * BEAT * RATE))
    f = hz(midi)
    hold = beats * BEAT
    if voice == "bell":
        # quick attack, long exponential fade
        length = int(RATE * 1.6)
        for i in range(length):
            t = i / RATE
            env = min(1.0, t / 0.006) * math.exp(-t / 0.45)
            s = math.sin(TAU * f * t) + 0.25 * math.sin(TAU * 2 * f * t) * math.exp(-t / 0.15)
            buf[(start + i) % N] += amp * env * s
    else:
        # flute: slow attack, gentle vibrato that sets in late, soft release
        release = 0.35
        length = int(RATE * (hold + release))
        phase = 0.0
        for i in range(length):
            t = i / RATE
            if t < 0.09:
                env = t / 0.09
            elif t < hold:
                env = 1.0 - 0.15 * (t - 0.09) / max(hold, 0.1)
            else:
                env = (1.0 - 0.15 * (hold - 0.09) / max(hold, 0.1)) * max(0.0, 1 - (t - hold) / release)
            vib = 1 + 0.004 * min(1.0, t / 0.6) * math.sin(TAU * 5.0 * t)
            phase += TAU * f * vib / RATE
            s = math.sin(phase) + 0.18 * math.sin(2 * phase) + 0.06 * math.sin(3 * phase)
            buf[(start + i) % N] += amp * env * s


# chords, one per bar: D, Bm7, Gmaj7, A(add9)
CHORDS = [
    [62, 66, 69, 73],
    [59, 62, 66, 69],
    [55, 59, 62, 66],
    [57, 61, 64, 71],
]
ARP = [0, 1, 2, 3, 2, 1, 2, 1]  # eighth notes over each bar

for bar, chord in enumerate(CHORDS):
    for k, idx in enumerate(ARP):
        beat = bar * 4 + k * 0.5
        accent = 1.0 if k % 2 == 0 else 0.75
        add_note(beat, 0.5, chord[idx], 0.085 * accent, "bell")
    # the chord's root an octave down, once a bar
    add_note(bar * 4, 4, chord[0] - 12, 0.07, "bell")

MELODY = [  # (beat, length in beats, midi note)
    (0, 1.5, 81), (1.5, 0.5, 78), (2, 1, 76), (3, 1, 74),
    (4, 1.5, 78), (5.5, 0.5, 76), (6, 1, 74), (7, 1, 71),
    (8, 1, 74), (9, 1, 76), (10, 1, 78), (11, 1, 81),
    (12, 2.5, 76), (14.5, 0.5, 73), (15, 1, 76),
]
for beat, length, midi in MELODY:
    add_note(beat, length, midi, 0.16, "flute")

# drone on D and A, swelling once per loop
d1, d2 = looped(hz(38)), looped(hz(45))
for i in range(N):
    t = i / RATE
    swell = 0.75 + 0.25 * math.sin(TAU * t / (N / RATE))
    buf[i] += 0.05 * swell * (math.sin(TAU * d1 * t) + 0.6 * math.sin(TAU * d2 * t))

# a soft echo, circular so it wraps too: y[n] = x[n] + g * y[n - D]
delay = int(round(0.75 * BEAT * RATE))
dry = buf[:]
wet = buf[:]
for _ in range(8):
    wet = [dry[n] + 0.28 * wet[n - delay] for n in range(N)]
buf = wet

# gentle low-pass; two rounds so the filter state at the wrap is settled
alpha = 0.55
y = 0.0
for _ in range(2):
    out = [0.0] * N
    for n in range(N):
        y += alpha * (buf[n] - y)
        out[n] = y
buf = out

peak = max(abs(v) for v in buf) or 1.0
scale = 0.5 / peak * 32767

here = os.path.dirname(os.path.abspath(__file__))
path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "music.wav")
with wave.open(path, "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(b"".join(struct.pack("<h", int(round(v * scale))) for v in buf))
print("%s: %.2f s, %d bytes" % (os.path.normpath(path), N / RATE, os.path.getsize(path)))
