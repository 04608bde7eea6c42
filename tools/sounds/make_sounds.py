#!/usr/bin/env python3
"""Synthesises the game's two clips into assets/sounds (16-bit mono WAV, 44.1 kHz).

button:   a short bright click, two decaying partials over a burst of noise.
pawnDown: a wooden knock, a few inharmonic partials of a struck block that die away
          fast, the higher ones faster, after a soft noise impact.

Pure standard library and a fixed seed, so the same files come out every time.
Run: python3 tools/sounds/make_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 44100
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds")


def lowpass(samples, amount):
    """One-pole smoothing; amount in (0, 1], smaller is darker."""
    out, y = [], 0.0
    for x in samples:
        y += amount * (x - y)
        out.append(y)
    return out


def partials(seconds, modes, attack=0.0008):
    n = int(seconds * RATE)
    out = [0.0] * n
    for freq, amp, decay in modes:
        for i in range(n):
            t = i / RATE
            out[i] += amp * math.exp(-t / decay) * math.sin(2 * math.pi * freq * t)
    for i in range(min(n, int(attack * RATE))):
        out[i] *= i / (attack * RATE)
    return out


def noise_burst(seconds, decay, amount, rng):
    n = int(seconds * RATE)
    raw = [rng.uniform(-1, 1) * math.exp(-(i / RATE) / decay) for i in range(n)]
    return lowpass(raw, amount)


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def fade_out(samples, seconds):
    n = int(seconds * RATE)
    for i in range(n):
        samples[-n + i] *= 1 - i / n
    return samples


def write(name, samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    frames = b"".join(struct.pack("<h", int(round(s / top * peak * 32767))) for s in samples)
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(f"{path}: {len(samples) / RATE * 1000:.0f} ms")


def main():
    rng = random.Random(7)
    click = mix(partials(0.045, [(2200, 1.0, 0.006), (4100, 0.5, 0.003)]),
                noise_burst(0.045, 0.002, 0.6, rng))
    write("button", fade_out(click, 0.005), 0.5)

    knock = mix(partials(0.22, [(205, 1.0, 0.045), (540, 0.7, 0.025), (1130, 0.4, 0.012), (1870, 0.25, 0.006)]),
                noise_burst(0.22, 0.003, 0.25, rng))
    write("pawnDown", fade_out(knock, 0.02), 0.7)


if __name__ == "__main__":
    main()
