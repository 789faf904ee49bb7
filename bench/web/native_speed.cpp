// The browser page's calculate call, compiled natively: the same binding,
// the same jobs and the same settings as bench/web/browser_speed.py runs in
// Chromium, so the two figures compare the core and nothing else.
//
// usage: web_speed_native [RUNS]   prints the fastest and the median run per
// job in ms (on a loaded machine the fastest run is the one that waited least)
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

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 30;
    // Kept in step with JOBS in browser_speed.py.
    const char* const jobs[] = {
        "width=210\nheight=297\nquantity=3000\ntrim=two\nseries=1,2,3,4\ngrain=none\nbest=1",
        "width=91\nheight=55\nquantity=20000\ntrim=one\nseries=1,2,3,4\ngrain=none\nbest=1",
        "width=100\nheight=148\nquantity=5000\ntrim=two\nseries=1,2,3,4\ngrain=none\nbest=1",
        "width=23\nheight=37\nquantity=100000\ntrim=two\nseries=1,2,3,4\ngrain=none\nbest=1",
    };
    Call("load", "");
    for (const char* job : jobs) {
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const std::string out = Call("calculate", job);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (out.find("\"best\"") == std::string::npos)
                return 1;
        }
        std::sort(ms.begin(), ms.end());
        std::string name = job;
        std::replace(name.begin(), name.end(), '\n', ' ');
        std::printf("native  %-70s min %8.2f ms  median %8.2f ms\n", name.c_str(), ms.front(),
                    ms[ms.size() / 2]);
    }
    return 0;
}
