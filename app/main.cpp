#include <cstdio>

int main() {
  std::puts("The game is being built: only the engine layer and its tests exist so far.");
  return 0;
}
