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
        --audio-format)
            COMPREPLY=($(compgen -W 'mp3 m4a opus flac wav best' -- "$cur"))
            return
            ;;
        --audio-quality)
            COMPREPLY=($(compgen -W '0 1 2 3 4 5 6 7 8 9 10 128K 192K 256K 320K' -- "$cur"))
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
