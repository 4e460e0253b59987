# bash completion for quillmark
_quillmark() {
    local current previous command
    current="${COMP_WORDS[COMP_CWORD]}"
    previous="${COMP_WORDS[COMP_CWORD-1]}"
    command="${COMP_WORDS[1]}"
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "convert cat info kind --help --version --list-encodings" -- "$current"))
        return
    fi
    case "$previous" in
        -e|--encoding)
            COMPREPLY=($(compgen -W "$(quillmark --list-encodings 2>/dev/null | sed 's/ .*//')" -- "$current"))
            return ;;
        --eol) COMPREPLY=($(compgen -W "lf crlf cr" -- "$current")); return ;;
        --overwrite) COMPREPLY=($(compgen -W "ask yes no" -- "$current")); return ;;
        --lang) COMPREPLY=($(compgen -W "en ja zh" -- "$current")); return ;;
        --source-charset) COMPREPLY=($(compgen -W "auto latin1 mac-roman shift-jis" -- "$current")); return ;;
        -o|--output) COMPREPLY=($(compgen -d -- "$current")); return ;;
        --report|--files-from) COMPREPLY=($(compgen -f -- "$current")); return ;;
        -j|--jobs) return ;;
    esac
    if [[ "$current" == -* ]]; then
        local common="--help --version --lang --quiet --verbose -q -v"
        local text="-e --encoding --little-endian --eol --no-embedded --strict-encoding --source-charset"
        case "$command" in
            convert) COMPREPLY=($(compgen -W "$common $text -o --output -r --recursive --salvage --overwrite --add-time --files-from -0 --null --report -j --jobs --progress" -- "$current")) ;;
            cat) COMPREPLY=($(compgen -W "$common $text" -- "$current")) ;;
            info) COMPREPLY=($(compgen -W "$common --json" -- "$current")) ;;
            *) COMPREPLY=($(compgen -W "$common" -- "$current")) ;;
        esac
        return
    fi
    COMPREPLY=($(compgen -f -- "$current"))
}
complete -o filenames -F _quillmark quillmark
