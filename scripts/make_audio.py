#!/usr/bin/env python3
"""Writes the game's sound clips to assets/audio/ as 16-bit mono WAV files.

Every clip is synthesised here from sine waves, simple envelopes and seeded noise, so nothing
is downloaded and the same script always writes the same bytes. Loops are whole numbers of
their waveforms' periods, so they repeat without a click.

    scripts/make_audio.py            write the clips
    scripts/make_audio.py --check    exit 1 when a shipped clip differs from what would be written
"""
import argparse
import io
import math
import os
import random
import sys
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, amp=0.5, attack=0.005, release=0.05, harmonics=(1.0,)):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack if attack else 1.0, (seconds - t) / release if release else 1.0)
        v = sum(h * math.sin(2 * math.pi * freq * (k + 1) * t) for k, h in enumerate(harmonics))
        out.append(amp * max(env, 0.0) * v / sum(harmonics))
    return out


def noise(seconds, amp, decay, seed, lowpass=0.2):
    rng = random.Random(seed)
    out, last = [], 0.0
    for i in range(int(seconds * RATE)):
        last += lowpass * (rng.uniform(-1, 1) - last)
        out.append(amp * last * math.exp(-decay * i / RATE))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def then(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def note(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0) + 12 * (int(name[-1]) - 4)
    return 440.0 * 2 ** (semis / 12)


def melody(notes, beat, amp=0.25, harmonics=(1.0, 0.4, 0.2)):
    out = []
    for name, beats in notes:
        seconds = beats * beat
        out.extend(silence(seconds) if name == "-" else tone(note(name), seconds, amp, 0.01, 0.08, harmonics))
    return out


def engine_loop():
    # 1 s of a 40 Hz rumble with its harmonics: whole periods, so it loops; the game raises its
    # pitch with the car's speed.
    n = RATE
    return [0.35 * (math.sin(2 * math.pi * 40 * i / RATE) + 0.5 * math.sin(2 * math.pi * 80 * i / RATE)
                    + 0.25 * math.sin(2 * math.pi * 120 * i / RATE + 0.3 * math.sin(2 * math.pi * 5 * i / RATE)))
            / 1.75 for i in range(n)]


def music_loop(bass, lead, beat, seed):
    # Eight bars: a bass line under a lead line, with a soft hi-hat on every beat.
    low = melody(bass, beat, 0.22, (1.0, 0.5))
    high = melody(lead, beat, 0.16)
    beats = int(round(len(low) / (beat * RATE)))
    hats = then(*[mix(noise(0.05, 0.08, 60, seed + k, 0.9), silence(beat)) for k in range(beats)])
    return mix(low, high, hats)[: len(low)]


def clips():
    beep = tone(1000, 0.15, 0.5)
    return {
        "engine_loop": engine_loop(),
        "horn": mix(tone(370, 0.6, 0.35, 0.01, 0.05, (1, 0.6, 0.3)), tone(466, 0.6, 0.3, 0.01, 0.05, (1, 0.5))),
        "door_open": mix(noise(0.25, 0.6, 14, 11, 0.3), tone(180, 0.12, 0.3, 0.002, 0.1)),
        "door_close": mix(noise(0.2, 0.9, 25, 12, 0.15), tone(90, 0.18, 0.5, 0.001, 0.15)),
        "button_click": tone(1800, 0.04, 0.4, 0.001, 0.03),
        "countdown": then(beep, silence(1.0 - len(beep) / RATE)),  # loops once a second
        "phone_ring": then(*[then(mix(tone(440, 0.4, 0.25), tone(480, 0.4, 0.25)), silence(0.2)) for _ in range(2)],
                           silence(1.0)),
        "crash": mix(noise(1.0, 1.0, 4, 21, 0.5), noise(0.6, 0.6, 8, 22, 0.05), tone(60, 0.4, 0.5, 0.001, 0.35)),
        "bump": mix(noise(0.25, 0.7, 18, 31, 0.1), tone(70, 0.2, 0.5, 0.001, 0.18)),
        # An obstacle's alarm, looping while it is shown: two alternating tones.
        "alarm": then(tone(880, 0.25, 0.3, 0, 0), tone(660, 0.25, 0.3, 0, 0)),
        "parking_meter_tick": tone(2500, 0.03, 0.35, 0.001, 0.025),
        "level_complete": melody([("C5", 1), ("E5", 1), ("G5", 1), ("C6", 3)], 0.12, 0.35),
        "level_failed": melody([("G4", 1), ("E4", 1), ("C#4", 1), ("C4", 4)], 0.18, 0.35),
        "music_menu": music_loop([("C3", 2), ("G2", 2), ("A2", 2), ("F2", 2)] * 2,
                                 [("E4", 1), ("G4", 1), ("C5", 2), ("D5", 1), ("B4", 1), ("G4", 2),
                                  ("C5", 1), ("A4", 1), ("E4", 2), ("F4", 1), ("A4", 1), ("C5", 2)],
                                 0.5, 100),
        "music_city": music_loop([("A2", 1), ("A2", 1), ("C3", 1), ("D3", 1)] * 8,
                                 [("E4", 1), ("-", 1), ("G4", 1), ("A4", 1), ("C5", 2), ("A4", 2)] * 4,
                                 0.25, 200),
        "music_traffic": music_loop([("E2", 1), ("E2", 1), ("G2", 1), ("E2", 1), ("A2", 1), ("G2", 1), ("D2", 2)] * 4,
                                    [("B3", 2), ("D4", 2), ("E4", 4)] * 4,
                                    0.25, 300),
    }


def encode(samples):
    frames = bytearray()
    for s in samples:
        v = int(round(max(-1.0, min(1.0, s)) * 32767))
        frames += v.to_bytes(2, "little", signed=True)
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    return buffer.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the shipped clips, write nothing")
    parser.add_argument("--out", default=OUT, help="folder of the clips (default: assets/audio)")
    args = parser.parse_args()
    stale = []
    if not args.check:
        os.makedirs(args.out, exist_ok=True)
    for name, samples in clips().items():
        path = os.path.join(args.out, name + ".wav")
        data = encode(samples)
        if args.check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("clips differ from scripts/make_audio.py; run it again:\n  " + "\n  ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
