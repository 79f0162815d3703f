# The two commands a newcomer needs: `make run` and `make test`.
# Both install whatever is missing first (scripts/install-deps.sh).

BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps build frontend backend test-backend test-frontend bench clean

run: deps build
	./$(BUILD_DIR)/mathloom

test: deps build
	$(MAKE) test-backend test-frontend

deps:
	@scripts/install-deps.sh

build: frontend backend

frontend:
	cd frontend && npm run --silent build

backend:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)

test-backend:
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-frontend:
	cd frontend && npx vitest run

bench: deps build
	@for b in $(BUILD_DIR)/bench/bench_*; do if [ -x "$$b" ]; then "$$b" || exit 1; fi; done
	cd frontend && npm run --silent bench

clean:
	rm -rf $(BUILD_DIR) frontend/dist
