# bash completion for mapedit-cli                            -*- shell-script -*-
#
# Completes the commands, each command's options and their values, and file names
# of the kind each argument takes (maps, TIM and PNG images, folders).

# The options each command accepts besides --textures.
_mapedit_cli_options() {
    case $1 in
    export) echo "--sets --thorough" ;;
    check) echo "--json --display-areas --sets --thorough" ;;
    import-image) echo "--depth --at --clut --fit --no-dither --semi-transparent" ;;
    vram) echo "--png --json" ;;
    esac
}

# The file-name pattern of argument number $2 (1 is the first after the command) of
# command $1; "dir" for a folder, nothing for any file.
_mapedit_cli_argument() {
    case $1:$2 in
    export:1 | regen:1 | regen:2 | info:1 | check:1 | vram:1 | arrange:1) echo "map" ;;
    tim2png:1 | import-image:2) echo "tim" ;;
    tim2png:2 | import-image:1) echo "png" ;;
    arrange:2) echo "dir" ;;
    esac
}

_mapedit_cli() {
    # split: set by _init_completion -s, which takes --option=value apart
    # shellcheck disable=SC2034
    local cur prev words cword split
    _init_completion -s || return

    local commands="export regen info check tim2png import-image vram arrange"

    # The option before the word takes it as its value.
    case $prev in
    --textures)
        _filedir -d
        return
        ;;
    --sets)
        COMPREPLY=($(compgen -W "nearby sight" -- "$cur"))
        return
        ;;
    --depth)
        COMPREPLY=($(compgen -W "4 8 16" -- "$cur"))
        return
        ;;
    --display-areas)
        COMPREPLY=($(compgen -W "none" -- "$cur"))
        return
        ;;
    --png)
        _filedir png
        return
        ;;
    --at | --clut)
        return # X,Y in video memory
        ;;
    -h | --help | -V | --version)
        return
        ;;
    esac

    # The command is the first word that is neither an option nor an option's value;
    # the words after it that are not options are its arguments.
    local command="" arguments=0 i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
        --textures | --sets | --depth | --display-areas | --png | --at | --clut) ((i++)) ;;
        -*) ;;
        *) if [[ -z $command ]]; then command=${words[i]}; else ((arguments++)); fi ;;
        esac
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--textures --help --version" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--textures $(_mapedit_cli_options "$command")" -- "$cur"))
        return
    fi
    case $(_mapedit_cli_argument "$command" $((arguments + 1))) in
    map) _filedir map ;;
    tim) _filedir tim ;;
    png) _filedir png ;;
    dir) _filedir -d ;;
    *) _filedir ;;
    esac
} && complete -F _mapedit_cli mapedit-cli

# ex: filetype=sh
