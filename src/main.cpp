// The launcher: machine options -> virtual PC -> program.
#include <cstdio>
int main() {
    std::puts("qx71: the launcher is being built.");
    return 0;
}
