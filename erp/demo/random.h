#pragma once
// A small deterministic random source for the demo generator: xoshiro256**
// seeded through splitmix64. Unlike the distributions of <random>, every
// derived value here is computed by this code, so the same seed gives the same
// demo database with any standard library.
//
//   Random r(8142, "titulos_receber");   // one independent stream per section
//   r.between(1, 6);                       // an int in [1, 6]
//   r.chance(0.25);                        // true one time in four
//   r.money(150, 400000);                  // log-uniform amount, two decimals
#include <QString>
#include <QtGlobal>

#include <cmath>
#include <cstdint>
#include <vector>

namespace erp::demo {

class Random {
public:
    Random(quint32 seed, const char* stream) {
        // The stream name is hashed (FNV-1a) into the seed, so that adding a
        // section never shifts the numbers of another.
        std::uint64_t h = 1469598103934665603ULL;
        for (const char* p = stream; *p; ++p)
            h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ULL;
        std::uint64_t x = h ^ (static_cast<std::uint64_t>(seed) << 32 | seed);
        for (auto& word : s_)
            word = splitmix(x);
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    // Uniform integer in [lo, hi].
    int between(int lo, int hi) {
        return lo + static_cast<int>(uniform() * (static_cast<double>(hi) - lo + 1));
    }

    bool chance(double p) { return uniform() < p; }

    // Log-uniform between lo and hi, rounded to cents: small amounts are
    // common, large ones rare, as in real ledgers.
    double money(double lo, double hi) {
        return std::round(std::exp(std::log(lo) + uniform() * (std::log(hi) - std::log(lo))) *
                          100) /
               100;
    }

    // Normal by Box-Muller.
    double normal(double mean, double sd) {
        const double u1 = 1.0 - uniform();
        const double u2 = uniform();
        return mean + sd * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }

    template <class T> const T& pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }

    // An index into weights, chosen in proportion to them.
    int weighted(const std::vector<double>& weights) {
        double total = 0;
        for (double w : weights)
            total += w;
        double x = uniform() * total;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (x < weights[i])
                return static_cast<int>(i);
            x -= weights[i];
        }
        return static_cast<int>(weights.size()) - 1;
    }

    // n decimal digits as text ("004517" for n = 6).
    QString digits(int n) {
        QString out;
        for (int i = 0; i < n; ++i)
            out += QChar(u'0' + between(0, 9));
        return out;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t splitmix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::uint64_t s_[4];
};

} // namespace erp::demo
