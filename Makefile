# Vantage: the two commands that matter are `make play` and `make test`.
# make test: plain build and tests, then ASan+UBSan, then the threaded tests under ThreadSanitizer.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
# The tests whose code runs on more than one thread (ad networks, analytics,
# the queue that hands their answers to the game, the preference store's
# writer, scene preparation and the navmesh builder), built with ThreadSanitizer.
TSAN_TESTS = tests/platform/core/platform_core_tests:MainThreadQueue*:SceneLoad* \
	tests/platform/prefs/prefs_test:* tests/platform/nav/platform_nav_tests:NavMeshBuilder*:NavSceneLoad* \
	tests/platform/ads/platform_ads_tests:* tests/ads/ads_tests:* \
	tests/platform/analytics/platform_analytics_tests:* tests/analytics/analytics_tests:* \
	tests/scenes/gameplay/scenes_gameplay_tests:AdBreak*
CMAKE_FLAGS ?=
# WERROR=ON turns warnings into errors (CI does); every configure sets it, so
# a build folder does not keep it from an earlier run.
WERROR ?= OFF
override CMAKE_FLAGS += -DVANTAGE_WERROR=$(WERROR)

.PHONY: deps configure build play test test-plain test-sanitized test-tsan bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game itself: tests and benchmarks are built by test and bench.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target vantage
	@bash scripts/play.sh $(BUILD)/src/app/vantage

test-plain: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitized: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" -DVANTAGE_SANITIZE=ON -DVANTAGE_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

test: test-plain test-sanitized test-tsan

test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" -DVANTAGE_TSAN=ON -DVANTAGE_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(foreach t,$(TSAN_TESTS),$(notdir $(firstword $(subst :, ,$(t)))))
	@set -e; for t in $(TSAN_TESTS); do \
		exe=$${t%%:*}; filter=$${t#*:}; \
		echo "test-tsan: $$exe --gtest_filter=$$filter"; \
		TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_BUILD)/$$exe --gtest_filter="$$filter" --gtest_brief=1; \
	done

bench: build
	@bash scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
