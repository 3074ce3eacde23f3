#include <cstdio>

int main() {
    std::puts("parkline");
    return 0;
}
