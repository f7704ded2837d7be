#!/usr/bin/python3
# Writes fft_reference.txt: reference spectra of the FFT component's forward transform
# (positive exponent, unscaled), computed by NumPy as N * ifft(x).
# Input sample j (1-based) of size N: re = ((j * 7919) % 1009) / 1009 - 0.5,
# im = ((j * 104729) % 997) / 997 - 0.5 (both exact IEEE quotients, so the test builds the
# same input). Lines: "N k re im"; every line k for N <= 1024, a spread of lines for 2^16.
import numpy as np

def signal(n):
    j = np.arange(1, n + 1, dtype=np.int64)
    re = ((j * 7919) % 1009) / 1009.0 - 0.5
    im = ((j * 104729) % 997) / 997.0 - 0.5
    return re + 1j * im

with open("fft_reference.txt", "w") as out:
    for n in (1, 2, 8, 1024, 65536):
        spec = n * np.fft.ifft(signal(n))
        if n <= 1024:
            lines = range(n)
        else:
            lines = sorted(set(list(range(16)) + list(range(0, n, 251)) + list(range(n - 16, n))
                               + [n // 2 - 1, n // 2, n // 2 + 1]))
        for k in lines:
            out.write("%d %d %.17g %.17g\n" % (n, k, spec[k].real, spec[k].imag))
