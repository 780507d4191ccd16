#include <Linkplan/text_rules.h>

#include <cstdio>

int main() {
    const auto pieces = Linkplan::Split("driver:eth0", ':');
    std::printf("consumer: linked Linkplan, %zu pieces\n", pieces.size());
    return pieces.size() == 2 ? 0 : 1;
}
