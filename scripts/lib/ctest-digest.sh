# Sourced by the scripts that run CTest. ctest_digest BUILD_DIR prints, last,
# one line per failing test of the last run with the first lines of why it
# failed (from Testing/Temporary/LastTest.log): a long run's log is read
# from its end, and this keeps the reason beside the verdict.
ctest_digest() {
  local log=$1/Testing/Temporary/LastTest.log
  [ -f "$log" ] || return 0
  echo "why they failed:"
  awk '
    / Testing: / { name = $3; out = 0; why = ""; n = 0; next }
    /^Output:$/ { out = 1; next }
    /^<end of output>$/ { out = 0; next }
    out && !why && /Failure$|[Ee]xception|ERROR|Sanitizer|runtime error|Segmentation|Abort|[Ee]rror:/ {
      why = $0; n = 1; next
    }
    out && why && n < 6 && !/^\[/ { why = why " | " $0; n++ }
    /^Test Failed\.$/ {
      line = name ": " (why ? why : "(no failure line in the output)")
      gsub(/[ \t]+/, " ", line)
      print "  " substr(line, 1, 600)
    }' "$log"
}
