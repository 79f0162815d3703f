# The two commands a newcomer needs: `make run` and `make test`.
# Both install whatever is missing first (scripts/install-deps.sh).

BUILD_DIR ?= build
JOBS ?= $(shell nproc)

# Test builds compile in the hooks the end-to-end suite uses; `make build`
# and `make run` never do. Switching rebuilds a single source file.
TEST_HOOKS ?= OFF

# Fuzzing harnesses and the sanitizer build live in build folders of their own.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
SANITIZE_DIR ?= build-sanitize

.PHONY: run test deps build frontend backend test-backend test-frontend test-e2e test-fuzz-smoke fuzz fuzz-build \
	test-sanitize bench dev clean package

run: deps build
	./$(BUILD_DIR)/mathloom

test: deps
	$(MAKE) build TEST_HOOKS=ON
	$(MAKE) test-backend test-frontend test-e2e
	$(MAKE) test-fuzz-smoke

deps:
	@scripts/install-deps.sh

build: frontend backend

# Test builds also carry the interface's test pages (frontend/src/testPages).
frontend:
	cd frontend && MATHLOOM_TEST_PAGES=$(TEST_HOOKS) npm run --silent build

backend:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMATHLOOM_TEST_HOOKS=$(TEST_HOOKS) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)

test-backend:
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-frontend:
	cd frontend && npx vitest run

# Drives $(BUILD_DIR)/mathloom (built with TEST_HOOKS=ON) under Xvfb.
test-e2e:
	cd frontend && timeout --kill-after=30 1800 npm run --silent e2e

# Every reader under libFuzzer with ASan + UBSan, FUZZ_SECONDS each.
fuzz: deps fuzz-build
	scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# A few seconds per reader: enough to replay the seeds and catch a reader
# that regressed.
test-fuzz-smoke: fuzz-build
	scripts/fuzz.sh $(FUZZ_DIR) 5

fuzz-build:
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMATHLOOM_FUZZING=ON >/dev/null
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# The backend unit tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (slow on two cores: not part of `make test`).
test-sanitize: deps frontend
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMATHLOOM_TEST_HOOKS=ON \
		"-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" >/dev/null
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && LSAN_OPTIONS=suppressions=$(CURDIR)/backend/tests/lsan-suppressions.txt ctest --output-on-failure -j $(JOBS)

# The Linux installer and its update manifest in $(PACKAGE_DIR):
#   make package INSTALLER_URL=https://.../MathloomSetup-<v>.run SIGNING_KEY=<secret-key-file>
PACKAGE_DIR ?= dist-package
INSTALLER_URL ?=
SIGNING_KEY ?=
package: deps build
	scripts/package.sh $(BUILD_DIR) $(PACKAGE_DIR) "$(INSTALLER_URL)" "$(SIGNING_KEY)"

# The window shows the interface from the Vite dev server, with the same bridge.
dev: deps frontend
	cmake -S . -B build-dev -DCMAKE_BUILD_TYPE=Debug -DMATHLOOM_DEV_MODE=ON -DMATHLOOM_TESTING=OFF >/dev/null
	cmake --build build-dev -j $(JOBS) --target mathloom
	scripts/dev.sh build-dev/mathloom

# Cold start needs the test build's quit-after-first-answer hook; the
# benchmarks' yardsticks (pandoc) are installed only here.
bench:
	@scripts/install-deps.sh --bench
	$(MAKE) build TEST_HOOKS=ON
	@for b in $(BUILD_DIR)/bench/bench_*; do if [ -x "$$b" ]; then "$$b" || exit 1; fi; done
	cd frontend && npm run --silent bench
	cd frontend && npm run --silent bench:cold-start

clean:
	rm -rf $(BUILD_DIR) build-dev $(FUZZ_DIR) $(SANITIZE_DIR) frontend/dist dist-package
