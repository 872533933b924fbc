#!/usr/bin/env bash
# scripted_shots.sh: headless screenshots of moments of scripted runs of level 7 (14 humans, three
# of them gold): the humans idle before the run, running once the ladle has touched them, riding
# in the ladle, a runner knocked off a full ladle and tumbling, a rider pulled into the target, and
# the ladle crashing into the saw with its riders thrown out. Each moment is one run of the game to
# its frame, with a JSON report beside the PNG that says what the humans are doing then.
#
#   tools/scripted_shots.sh [OUT_DIR] [PELLIMO_BINARY]
#
# OUT_DIR defaults to shots/ in the repository, the binary to build/release/src/pellimo. The
# finger's drags are written as dense input scripts (a line every 0.03 s): the ladle starts at the
# field's near edge facing +z, and a drag up the screen drives it into the crowd. The tumbling
# moment plays a copy of the content whose ladle holds two riders, so the third human it meets is
# knocked off instead of caught.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/shots}"
pellimo="${2:-$root/build/release/src/pellimo}"
[ -x "$pellimo" ] || { echo "scripted_shots: no game binary at $pellimo (build the release preset)" >&2; exit 2; }
mkdir -p "$out"
# A phone's screen in pixels: a figure is about 50 pixels tall.
size="${SHOTS_SIZE:-1080x1920}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Waypoints "<seconds> <x> <y>" (screen fractions, origin bottom-left) on stdin to an input script:
# the finger lands on the first, moves in straight lines through the others and lifts after the
# last.
dense() {
    awk 'NF == 3 {
        if (n == 0) printf "%.3f down %.4f %.4f\n", $1, $2, $3;
        else {
            steps = int(($1 - t) / 0.03 + 0.5); if (steps < 1) steps = 1;
            for (i = 1; i <= steps; ++i)
                printf "%.3f move %.4f %.4f\n", t + ($1 - t) * i / steps, x + ($2 - x) * i / steps, y + ($3 - y) * i / steps;
        }
        t = $1; x = $2; y = $3; ++n
    }
    END { printf "%.3f up\n", t + 0.03 }'
}

# Up the screen into the crowd: the middle front human is caught, the others run for the exits,
# two more are scooped up as the ladle goes on.
dense > "$work/forward.txt" <<'EOF'
0.5 0.5 0.15
1.1 0.5 0.35
1.9 0.5 0.85
EOF
# Further up, into the moving saw beyond the crowd.
dense > "$work/into_saw.txt" <<'EOF'
0.5 0.5 0.05
1.0 0.5 0.25
2.2 0.5 0.95
EOF
# The same as forward, then a hard left and back down towards the target in the near left corner.
dense > "$work/to_target.txt" <<'EOF'
0.5 0.5 0.15
1.1 0.5 0.35
1.9 0.5 0.85
2.2 0.15 0.85
3.0 0.15 0.45
EOF

cp -r "$root/content" "$work/full_ladle"
sed -i 's/"maxHumansInLadle": *[0-9]*/"maxHumansInLadle": 2/' "$work/full_ladle/ladle/LadleConfig.json"

# shot NAME FRAME SCRIPT [more flags]
shot() {
    local name=$1 frame=$2 script=$3
    shift 3
    if ! "$pellimo" --headless --no-loading-screen --level 7 --seed 1 --frames "$frame" --window "$size" --data-dir "$work/data_$name" \
        --input-script "$script" --screenshot "$out/$name.png" --report "$out/$name.json" "$@" >"$work/$name.log" 2>&1; then
        echo "scripted_shots: the run for $name failed; its output:" >&2
        cat "$work/$name.log" >&2
        exit 1
    fi
    local report
    report="$(tr -d ' \n' < "$out/$name.json")"
    echo "$out/$name.png (frame $frame): $(grep -o '"states":{[^}]*}' <<< "$report") $(grep -o '"crashed":[a-z]*' <<< "$report")"
}

shot 1_idle 25 "$work/forward.txt"
shot 2_running 100 "$work/forward.txt"
shot 3_riding 130 "$work/to_target.txt"
shot 4_tumbling 132 "$work/forward.txt" --content-dir "$work/full_ladle"
shot 5_pulled_into_target 150 "$work/to_target.txt"
shot 6_crash 124 "$work/into_saw.txt"
