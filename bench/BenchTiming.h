#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

// Median wall time of repeats runs of f, in seconds: robust against the odd
// scheduler hiccup that a mean would smear over every figure.
template <class F>
double medianSeconds(int repeats, F&& f) {
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(repeats));
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        samples.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The q-quantile (0 to 1) of samples by the nearest rank: 0.99 is the value
// 99 % of the samples do not exceed, 1 the largest.
inline double percentile(std::vector<double> samples, double q) {
    std::sort(samples.begin(), samples.end());
    const double rank = std::ceil(q * double(samples.size()));
    const std::size_t i = rank < 1.0 ? 0 : std::min(samples.size() - 1, static_cast<std::size_t>(rank) - 1);
    return samples[i];
}
