// Fourier: a 50 Hz tone sampled at 1 kHz, weighted by the Hamming window; its peak line.
#include "orvikon/numerics/fourier.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "orvikon/foundation/math1.h"

#include "gallery.h"

// Fills the transform with a sine, applies a window, transforms it and scans the magnitudes for
// the largest line.
void ShowFourier()
{
    orv::TFastFourier fft(nullptr);
    fft.SetSpectrumSize(1024);
    // Samples count from 1, so i - 1 starts the tone at time 0.
    for (int32_t i = 1; i <= fft.SpectrumSize(); ++i)
        fft.SetRealVal(i, std::sin(2 * 3.141592653589793 * 50 * (i - 1) / 1000.0));
    fft.SetWeightingWindow(orv::fwHamming);
    fft.Transform();
    int32_t peak = 1;
    // A real signal's spectrum is mirrored, so half the lines suffice; on a tie the lower line
    // stays.
    for (int32_t k = 1; k <= fft.SpectrumSize() / 2; ++k)
        if (fft.GetMagnitude(k) > fft.GetMagnitude(peak)) peak = k;
    std::printf("FFT of a 50 Hz tone: peak on line %d at %s Hz, magnitude %s\n",
                peak,
                orv::strff(fft.FreqOfLine(peak, 0.001), 0, 2).c_str(),
                orv::strff(fft.GetMagnitude(peak), 0, 3).c_str());
}
