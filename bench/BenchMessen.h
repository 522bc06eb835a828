#pragma once
// Timing of the benchmarks: medians and quantiles, ratios within rounds, wall-clock and
// process CPU time, and whether a folder lies on tmpfs.

#include <QString>

#include <unistd.h>

#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Uhr = std::chrono::steady_clock;

// A window must answer within one frame at 60 Hz.
constexpr double kFrameMs = 16.0;

inline double ms(Uhr::time_point von, Uhr::time_point bis)
{
    return std::chrono::duration<double, std::milli>(bis - von).count();
}

inline double median(std::vector<double> werte)
{
    if (werte.empty())
        return 0.0;
    std::sort(werte.begin(), werte.end());
    const size_t n = werte.size();
    return n % 2 ? werte[n / 2] : (werte[n / 2 - 1] + werte[n / 2]) / 2.0;
}

// Median of the ratios of runs made in the same round, which saw the same
// load of the machine: steadier than the ratio of two medians.
inline double verhaeltnis(const std::vector<double>& zaehler, const std::vector<double>& nenner)
{
    std::vector<double> q;
    for (size_t i = 0; i < zaehler.size() && i < nenner.size(); ++i)
        q.push_back(zaehler[i] / nenner[i]);
    return median(q);
}

// The spread of the ratios of runs made in the same round: a figure is only
// as good as its worst round, so min and max are printed with the median.
struct Spanne
{
    double min = 0.0, median = 0.0, max = 0.0;
};

inline Spanne spanne(const std::vector<double>& zaehler, const std::vector<double>& nenner)
{
    std::vector<double> q;
    for (size_t i = 0; i < zaehler.size() && i < nenner.size(); ++i)
        q.push_back(zaehler[i] / nenner[i]);
    if (q.empty())
        return {};
    std::sort(q.begin(), q.end());
    return {q.front(), bench::median(q), q.back()};
}

// "1.02 / 1.08 / 1.31" (min / median / max).
inline std::string text(const Spanne& s)
{
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.2f / %.2f / %.2f", s.min, s.median, s.max);
    return puffer;
}

inline const char* urteil(double wert, double ziel)
{
    return wert <= ziel ? "ok" : "MISSED";
}

inline double millisekunden(const std::function<void()>& arbeit)
{
    const auto start = std::chrono::steady_clock::now();
    arbeit();
    const std::chrono::duration<double, std::milli> dauer =
        std::chrono::steady_clock::now() - start;
    return dauer.count();
}

// CPU time of this process so far.
inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall-clock and CPU times of repeated runs. CPU time is the steadier figure
// on a machine shared with other work, as waiting for a processor is not in
// it; waiting for the disk is not in it either.
struct Reihe
{
    std::vector<double> wand, cpu;

    void hinzu(double w, double c)
    {
        wand.push_back(w);
        cpu.push_back(c);
    }
    // Runs arbeit and notes its times if the run counts (not a warm-up).
    void messen(const std::function<void()>& arbeit, bool zaehlt)
    {
        const double cpuStart = cpuMs();
        const double w = millisekunden(arbeit);
        const double c = cpuMs() - cpuStart;
        if (zaehlt)
            hinzu(w, c);
    }
    double Wand() const { return median(wand); }
    double Cpu() const { return median(cpu); }
};

// The machine's load average over the last minute; -1 when unknown.
inline double lastDurchschnitt()
{
    double last[1] = {0};
    return getloadavg(last, 1) == 1 ? last[0] : -1.0;
}

// The first lines of every benchmark's output: which benchmark, the machine
// (processors, load average) and the settings the figures hold for. Printed
// again at the end with the load then, so a run on a busy machine shows.
inline void kopf(const char* name, const std::string& einstellungen)
{
    std::printf("== %s\n   processors %ld, load average %.2f\n   settings: %s\n", name,
                sysconf(_SC_NPROCESSORS_ONLN), lastDurchschnitt(), einstellungen.c_str());
    std::fflush(stdout);
}

inline void fuss(const char* name)
{
    std::printf("== %s done, load average %.2f\n", name, lastDurchschnitt());
    std::fflush(stdout);
}

// On tmpfs the disk syncs cost nothing, so the figures would flatter.
inline bool aufTmpfs(const QString& ordner)
{
    struct statfs fs = {};
    return statfs(ordner.toLocal8Bit().constData(), &fs) == 0 && fs.f_type == TMPFS_MAGIC;
}

// The runs of one figure, for its median and quantiles.
struct Verteilung
{
    std::vector<double> werte;

    void add(double wert) { werte.push_back(wert); }
    // Nearest rank: the smallest value with at least q of the runs at or below it.
    double quantil(double q) const
    {
        if (werte.empty())
            return 0.0;
        std::vector<double> s = werte;
        std::sort(s.begin(), s.end());
        const auto rang = static_cast<size_t>(std::ceil(q * static_cast<double>(s.size())));
        return s[std::max<size_t>(rang, 1) - 1];
    }
    double median() const { return bench::median(werte); }
    double p90() const { return quantil(0.9); }
    double p99() const { return quantil(0.99); }
    double max() const { return quantil(1.0); }
};

} // namespace bench
