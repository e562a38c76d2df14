# Quick start: `make demo` schedules the bundled example plant; `make test` builds and
# runs every test (also under AddressSanitizer/UBSan). Both install what they need.

BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
JOBS       ?= 2
PACKAGES   := cmake g++ make pkg-config nlohmann-json3-dev libpugixml-dev libssl-dev \
              libfmt-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev python3 xz-utils time
# Only the tests need these: the Gantt page is checked in a real browser.
TEST_PACKAGES := chromium

.PHONY: all deps deps-test build build-demo test demo bench bench-run bench-rules clean deps-fuzz fuzz fuzz-triage

all: build

# Installs the Debian packages the project needs; does nothing when all are present.
deps:
	@missing=""; for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

# What the tests need besides: Chromium for the Gantt page's test.
deps-test: deps
	@missing=""; for p in $(TEST_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

# Only what the demo runs, the CLI and the shared library, built for a quick first look in
# $(DEMO_BUILD): one compiler run per batch of a layer's files (a unity build) and light
# optimisation, about 80 s on two cores against about 3 minutes for the optimised build of
# `make build`, which is the one to plan real plants with. The demo plans in well under a second either way.
DEMO_BUILD ?= build-demo
build-demo: deps
	cmake -S . -B $(DEMO_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON \
	  "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" >/dev/null
	cmake --build $(DEMO_BUILD) -j$(JOBS) --target zorv zorv_Lib

test: deps-test build
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)

# The bundled plant: schedule it with the ten priority rules, print the summary table with
# each schedule's criteria score, write demo-out.json and the chart demo-plan.html, and
# check every schedule against the input; then the same engine from the host's XML file.
DEMO := examples/demo-plant.json
demo: build-demo
	./$(DEMO_BUILD)/cli/zorv schedule $(DEMO) --params examples/demo-params.json \
	  --criteria examples/demo-criteria.json --summary -o demo-out.json \
	  --gantt demo-plan.html --zero 2027-01-04T00:00
	@echo "wrote demo-out.json; the chart of every schedule: file://$(CURDIR)/demo-plan.html"
	@./$(DEMO_BUILD)/cli/zorv check $(DEMO) demo-out.json || \
	  echo "zorv check: the schedules above break the rules listed (demo-out.json is written)"
	@echo "the same engine from the host's XML exchange file:"
	./$(DEMO_BUILD)/cli/zorv schedule examples/demo-plant.xml -o demo-planned.xml --summary
	@./$(DEMO_BUILD)/cli/zorv check examples/demo-plant.xml demo-planned.xml

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DZORV_BENCH=ON >/dev/null
	cmake --build $(BENCH_BUILD) -j$(JOBS)

# Whole CLI runs (intake to output file) on the synthetic plants of BENCH_RUN_ORDERS orders:
# one rule per placed box, the share of the intake, peak memory, and the ten rules one after
# the other and on every core (plants up to BENCH_RUN_TEN_MAX orders). See bench/run.sh.
BENCH_RUN_ORDERS  ?= 500 2000 4000 8000
BENCH_RUN_TEN_MAX ?= 2000
bench-run: build
	TEN_RULES_MAX=$(BENCH_RUN_TEN_MAX) bench/run.sh $(BUILD)/cli/zorv $(BENCH_RUN_ORDERS)

# The ten priority rules on ft10, la40, abz7, mk01-mk10 and synthetic plants of 500, 2,000
# and 8,000 orders (bench/data, xz-compressed, unpacked into $(BENCH_BUILD)/data). Each
# generation is limited to BENCH_MINUTES minutes (0: no limit); BENCH_RULES (a comma
# list) and BENCH_INSTANCES narrow the run, e.g. make bench-rules BENCH_INSTANCES="ft10 mk01".
BENCH_MINUTES   ?= 5
BENCH_RULES     ?= WgListy,WgListyOdKonca,MinPriorytetu,MaxPriorytetu,EDD,LDD,LPT,SPT,RegGupty,RegPalmera
BENCH_INSTANCES ?= ft10 la40 abz7 mk01 mk02 mk03 mk04 mk05 mk06 mk07 mk08 mk09 mk10 plant_500 plant_2000 plant_8000
bench-rules: deps
	@command -v xz >/dev/null || { echo "bench-rules needs xz (apt-get install xz-utils)"; exit 1; }
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DZORV_BENCH=ON >/dev/null
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target rules_table
	@mkdir -p $(BENCH_BUILD)/data
	@for i in $(BENCH_INSTANCES); do \
	  [ -s $(BENCH_BUILD)/data/$$i.json ] || xz -dc bench/data/$$i.json.xz >$(BENCH_BUILD)/data/$$i.json || exit 1; \
	done
	./$(BENCH_BUILD)/bench/rules_table --best bench/data/best_known.json --minutes $(BENCH_MINUTES) \
	  --rules $(BENCH_RULES) $(foreach i,$(BENCH_INSTANCES),$(BENCH_BUILD)/data/$(i).json)

# Fuzzing (not part of `make test`): the libFuzzer harnesses of fuzz/ (clang, ASan + UBSan),
# one after the other, each for FUZZ_SECONDS seconds from the seed corpus that
# fuzz/make_corpus.py cuts from the examples and test data. Each runs one worker process at a
# time (-fork=1) that is restarted after a crash, so a known fault does not end the run; every
# crash input goes to $(FUZZ_BUILD)/artifacts/NAME/. FUZZ_HARNESSES narrows the run (e.g.
# FUZZ_HARNESSES="input params"); FUZZ_FLAGS adds libFuzzer options. What a run learns stays
# in $(FUZZ_BUILD)/work/NAME. The target fails when a harness left a new crash input. `make fuzz-triage FUZZ_HARNESS=input FUZZ_INPUT=crash-...`
# replays one input in a build without UBSan's vptr check, so ASan prints its full report.
FUZZ_BUILD     ?= build-fuzz
FUZZ_SECONDS   ?= 60
FUZZ_HARNESSES ?=
FUZZ_FLAGS     ?=
FUZZ_HARNESS   ?= input
FUZZ_INPUT     ?=
FUZZ_PACKAGES  := $(filter-out libgtest-dev libgmock-dev libbenchmark-dev,$(PACKAGES)) clang libclang-rt-14-dev
FUZZ_CONFIGURE := -DZORV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O1
FUZZ_OPTIONS   := -dict=fuzz/zorv.dict -timeout=10 -rss_limit_mb=4096 -max_len=131072 -print_final_stats=1 \
                  -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1

deps-fuzz:
	@missing=""; for p in $(FUZZ_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

fuzz: deps-fuzz
	cmake -S . -B $(FUZZ_BUILD) $(FUZZ_CONFIGURE) >/dev/null
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers
	python3 fuzz/make_corpus.py . $(FUZZ_BUILD)/corpus
	@status=0; \
	for h in $(if $(FUZZ_HARNESSES),$(FUZZ_HARNESSES),$$(cat $(FUZZ_BUILD)/fuzzers.txt)); do \
	  mkdir -p $(FUZZ_BUILD)/work/$$h $(FUZZ_BUILD)/artifacts/$$h $(FUZZ_BUILD)/corpus/$$h; \
	  echo "== fuzz_$$h: $(FUZZ_SECONDS) s"; \
	  before=$$(ls $(FUZZ_BUILD)/artifacts/$$h | wc -l); \
	  ./$(FUZZ_BUILD)/fuzz/fuzz_$$h $(FUZZ_BUILD)/work/$$h $(FUZZ_BUILD)/corpus/$$h $(FUZZ_OPTIONS) \
	    -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$h/ $(FUZZ_FLAGS) || status=1; \
	  after=$$(ls $(FUZZ_BUILD)/artifacts/$$h | wc -l); \
	  [ $$after -eq $$before ] || { status=1; echo "== fuzz_$$h: $$((after - before)) new crash inputs in $(FUZZ_BUILD)/artifacts/$$h/"; }; \
	done; exit $$status

fuzz-triage: deps-fuzz
	cmake -S . -B $(FUZZ_BUILD)-triage $(FUZZ_CONFIGURE) -DZORV_FUZZ_TRIAGE=ON >/dev/null
	cmake --build $(FUZZ_BUILD)-triage -j$(JOBS) --target fuzz_$(FUZZ_HARNESS)
	$(if $(FUZZ_INPUT),./$(FUZZ_BUILD)-triage/fuzz/fuzz_$(FUZZ_HARNESS) $(FUZZ_INPUT))

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(DEMO_BUILD) $(FUZZ_BUILD) $(FUZZ_BUILD)-triage
