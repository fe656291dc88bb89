# Shared by the build scripts: repository root, generator and job count.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if command -v ninja >/dev/null 2>&1; then
  GENERATOR=(-G Ninja)
else
  GENERATOR=()
fi
JOBS="$(nproc 2>/dev/null || echo 2)"
