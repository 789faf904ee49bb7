// The browser page's calculate call, compiled natively: the same binding,
// the same jobs and the same settings as bench/web/browser_speed.py runs in
// Chromium, so the two figures compare the core and nothing else.
//
// usage: web_speed_native [RUNS] [sweep]   prints the fastest and the median
// run per job in ms (on a loaded machine the fastest run is the one that
// waited least); "sweep" times the piece sizes from 10 mm up instead
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" const char* pel_call(const char* command, const char* input, int length);
extern "C" int pel_output_length();

namespace {

std::string Call(const std::string& command, const std::string& input)
{
    const char* out = pel_call(command.c_str(), input.data(), static_cast<int>(input.size()));
    return std::string(out, static_cast<size_t>(pel_output_length()));
}

// The sweep of piece sizes from 10 mm up (kept in step with SWEEP in
// browser_speed.py): the job with the best layouts of all sixteen blocks.
const int kSweep[][2] = {{10, 13}, {13, 17}, {15, 21}, {20, 21},   {22, 23},  {23, 37},
                         {30, 42}, {40, 55}, {55, 91}, {100, 148}, {210, 297}};

void Time(const std::string& job, int runs)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const std::string out = Call("calculate", job);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (out.find("\"best\"") == std::string::npos)
            std::exit(1);
    }
    std::sort(ms.begin(), ms.end());
    std::string name = job;
    std::replace(name.begin(), name.end(), '\n', ' ');
    std::printf("native  %-70s min %8.2f ms  median %8.2f ms\n", name.c_str(), ms.front(), ms[ms.size() / 2]);
}

} // namespace

// usage: web_speed_native [RUNS] [sweep]
int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 30;
    Call("load", "");
    if (argc > 2 && std::string(argv[2]) == "sweep") {
        for (const auto& size : kSweep)
            Time("width=" + std::to_string(size[0]) + "\nheight=" + std::to_string(size[1]) +
                     "\nquantity=10000\ntrim=two\nseries=1,2,3,4\ngrain=none\nbest=1",
                 runs);
        return 0;
    }
    // Kept in step with JOBS in browser_speed.py.
    const char* const jobs[] = {
        "width=210\nheight=297\nquantity=3000\ntrim=two\nseries=1,2,3,4\ngrain=none\nbest=1",
        "width=91\nheight=55\nquantity=20000\ntrim=one\nseries=1,2,3,4\ngrain=none\nbest=1",
        "width=100\nheight=148\nquantity=5000\ntrim=two\nseries=1,2,3,4\ngrain=none\nbest=1",
        "width=23\nheight=37\nquantity=100000\ntrim=two\nseries=1,2,3,4\ngrain=none\nbest=1",
    };
    for (const char* job : jobs)
        Time(job, runs);
    return 0;
}
