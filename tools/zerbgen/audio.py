"""Shared audio helpers: WAV files, loudness levelling, and the sox/lame pipeline to MP3."""

import os
import subprocess
import wave

import numpy as np

from .common import BUILD, out_path

RATE = 44100


def write_wav(path, samples):
    """Mono 16-bit WAV from floats in [-1, 1]."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = (np.clip(samples, -1.0, 1.0) * 32767.0).round().astype("<i2").tobytes()
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(data)


def read_wav(path):
    with wave.open(path, "rb") as f:
        channels, width, rate, frames = f.getnchannels(), f.getsampwidth(), f.getframerate(), f.getnframes()
        raw = f.readframes(frames)
    if width != 2 or rate != RATE:
        raise RuntimeError("%s: expected 16-bit %d Hz, got %d-bit %d Hz" % (path, RATE, width * 8, rate))
    samples = np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768.0
    return samples.reshape(-1, channels).mean(axis=1)


def level(samples, target_db=-14.0, peak_db=-1.0):
    """Scales so that the loudest 100 ms window has the target RMS, never letting the peak pass peak_db."""
    window = int(RATE * 0.1)
    squared = samples**2
    if len(samples) > window:
        sums = np.convolve(squared, np.ones(window), mode="valid") / window
        loudest = np.sqrt(sums.max())
    else:
        loudest = np.sqrt(squared.mean())
    if loudest <= 0:
        return samples
    gain = 10 ** (target_db / 20.0) / loudest
    peak = np.abs(samples).max() * gain
    limit = 10 ** (peak_db / 20.0)
    if peak > limit:
        gain *= limit / peak
    return samples * gain


def run(args):
    result = subprocess.run(args, capture_output=True, check=False)
    if result.returncode != 0:
        raise RuntimeError("%s failed: %s" % (args[0], result.stderr.decode("utf-8", "replace")))


def encode_mp3(samples, rel, bitrate, sox_effects=()):
    """Levelled samples -> WAV -> sox clean-up -> lame CBR MP3 under Resources/."""
    name = rel.replace("/", "_")
    raw = os.path.join(BUILD, name + ".raw.wav")
    clean = os.path.join(BUILD, name + ".wav")
    write_wav(raw, samples)
    # -R: repeatable (fixed seeds); -D: no dither, so the output only depends on the input
    run(["sox", "-R", "-D", raw, "-r", str(RATE), "-c", "1", "-b", "16", clean] + list(sox_effects))
    target = out_path(rel)
    run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(bitrate), "--cbr", "-q", "2", clean, target])
    return target
