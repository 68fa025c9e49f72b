# The two commands of the README: `make run` and `make test`.
# `make test SANITIZE=1` builds and tests with the address and undefined
# behaviour sanitizers, in a build folder of its own.
ifeq ($(SANITIZE),1)
BUILD ?= build-san
CMAKE_FLAGS += -DQX71_SANITIZE=ON
# The real-time whole-transfer runs take minutes each; the plain suite has them.
CTEST_FLAGS += -LE long
else
BUILD ?= build
endif
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test install package clean

all: build

deps:
	@sh tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the demo runs: a first `make run` does not wait for the tests.
run: deps configure
	cmake --build $(BUILD) --target qx71_demo -j $(JOBS)
	@sh tools/run-demo.sh $(BUILD)

# The benchmarks' figures are printed after the tests, pass or fail.  A
# real-time test (a pty at the bus rate, a terminal in tmux) that fails is
# run once more before it counts, as it can miss a deadline when the
# machine is busy with other work, and each such rerun is named at the end;
# any other test fails on its first failure (tools/run-tests.sh).
test: build
	@rm -f $(BUILD)/tests/bench/*.figures
	@s=0; sh tools/run-tests.sh $(BUILD) $(JOBS) $(CTEST_FLAGS) || s=$$?; \
	for f in $(BUILD)/tests/bench/*.figures; do \
	  [ -f "$$f" ] && { echo "--- $$(basename "$$f" .figures)"; cat "$$f"; }; \
	done; exit $$s

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, $(BUILD)/qx71_<version>_<arch>.deb.
package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)
