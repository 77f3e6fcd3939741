// Started by the leak check's tests, so that the check runs at the real end of a process. It uses what the C++
// runtime keeps for itself, and then leaks as many blocks as its argument says.
#include "batch/leak_check.h"

#include <cstdlib>
#include <future>
#include <iostream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Kept to the end of the process, as the program keeps its tables.
const std::string LongLived(100, 'a');
std::vector<int*> leaked;

const std::string& Cached() {
    static const std::string cached(100, 'b');
    return cached;
}

} // namespace

int main(int argc, char** argv) {
    EnableLeakCheck();
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << 1.5 << LongLived << Cached();
    std::cout << text.str().size() << std::endl;
    std::thread([] {
        thread_local std::string local(100, 'c');
        local += 'd';
    }).join();
    try {
        throw std::runtime_error(std::string(100, 'e'));
    } catch (const std::exception&) {
    }
    std::async(std::launch::async, [] { return std::string(100, 'f'); }).get();
    for (int count = argc > 1 ? std::atoi(argv[1]) : 0; count > 0; --count) {
        leaked.push_back(new int(count));
    }
    return 0;
}
