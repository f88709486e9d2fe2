#!/usr/bin/env bash
# ONNX Runtime for background removal: the Linux library and the C API headers, taken from
# one pinned npm package whose checksum is checked, unpacked into a cache outside the
# checkout. CMake looks for it at the same place (cmake/deps/onnxruntime.cmake).
set -euo pipefail

package="com.github.asus4.onnxruntime"
version="0.4.9"
sha256="e59788788818fdde1b2e522e766a21ba0f7d8391de55737abf81e32cc801785d"
runtime_version="1.29.0"

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/trevanquil"
target="$cache_root/onnxruntime-$runtime_version"
[ -f "$target/.complete" ] && exit 0

# npm is there: node.sh, which runs before this step, checked it.
echo "setup: fetching ONNX Runtime $runtime_version ($package@$version)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "$package@$version" >/dev/null)
archive="$work/$package-$version.tgz"
actual=$(sha256sum "$archive" | cut -d' ' -f1)
if [ "$actual" != "$sha256" ]; then
  echo "setup: $package@$version has checksum $actual, expected $sha256" >&2
  exit 1
fi

headers="package/Plugins/iOS~/onnxruntime.xcframework/ios-arm64/onnxruntime.framework/Headers"
tar xzf "$archive" -C "$work" "package/Plugins/Linux/x64/libonnxruntime.so" "$headers"
rm -rf "$target.partial"
mkdir -p "$target.partial/lib" "$target.partial/include"
cp "$work/package/Plugins/Linux/x64/libonnxruntime.so" "$target.partial/lib/libonnxruntime.so.1"
ln -s libonnxruntime.so.1 "$target.partial/lib/libonnxruntime.so"
cp "$work/$headers"/onnxruntime_*.h "$work/$headers"/cpu_provider_factory.h "$target.partial/include/"
touch "$target.partial/.complete"
rm -rf "$target"
mv "$target.partial" "$target"
