# bash completion for tunelark-cli. The options come from the program's own
# --help and the site keys from --list-sites, so both follow the program.

_tunelark_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --site)
            COMPREPLY=($(compgen -W '$("$1" --list-sites 2>/dev/null | cut -f2)' -- "$cur"))
            return
            ;;
        -a | --batch-file | --download-archive)
            _filedir
            return
            ;;
        -P | --paths)
            _filedir -d
            return
            ;;
        -h | --help | --version)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '$(_parse_help "$1")' -- "$cur"))
    fi
} &&
    complete -F _tunelark_cli tunelark-cli
