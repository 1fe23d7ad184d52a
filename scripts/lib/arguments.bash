# Sourced by the scripts before they do anything, with `usage` set to their
# usage line: an argument asking for help gets the usage, and an argument the
# script does not know gets the usage on standard error, before anything is
# installed, built or written.

# Ends the script with its usage when an argument before "--" is --help or -h.
answer_help() {
  local a
  for a in "$@"; do
    case "$a" in
      --) return 0 ;;
      -h|--help) echo "$usage"; exit 0 ;;
    esac
  done
}

# Ends the script with status 2: what is wrong (when given), then the usage.
refuse_arguments() {
  [ -n "${1:-}" ] && echo "$(basename "$0"): $1" >&2
  echo "$usage" >&2
  exit 2
}
