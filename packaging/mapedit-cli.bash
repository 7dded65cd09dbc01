# bash completion for mapedit-cli                            -*- shell-script -*-
#
# Completes the commands, each command's options and their values, and file names
# of the kind each argument takes (maps, TIM and PNG images, folders). The lists below
# follow the tool's option table (cli/option_table.cpp); tests/cli/option_table_test.cpp
# compares them with it.

# The commands.
_mapedit_cli_commands() {
    echo "export regen info check tim2png import-image vram arrange render dump apply reimport"
}

# The options command $1 takes; without a command, the ones offered before it.
_mapedit_cli_options() {
    case $1 in
    "") echo "--textures --help --version" ;;
    export) echo "--textures --sets --thorough" ;;
    regen | info | tim2png | dump) echo "--textures" ;;
    check) echo "--textures --json --display-areas --sets --thorough --fix --texture --delete-lights" ;;
    import-image) echo "--textures --display-areas --depth --at --clut --fit --no-dither --semi-transparent" ;;
    vram) echo "--textures --json --display-areas --png" ;;
    arrange) echo "--textures --display-areas" ;;
    reimport) echo "--textures --display-areas" ;;
    render) echo "--textures --view --camera --scale --size --heights --stats --json --strict" ;;
    apply) echo "--textures --seed" ;;
    esac
}

# The value option $1 takes: "dir" a folder, "file EXT" a file name, "words W..." one
# of the words, "text W..." any text (the words offered); nothing for a switch.
_mapedit_cli_value() {
    case $1 in
    --textures) echo "dir" ;;
    --sets) echo "words nearby sight" ;;
    --display-areas) echo "text none" ;;
    --depth) echo "words 4 8 16" ;;
    --at | --clut) echo "text" ;;
    --png) echo "file png" ;;
    --fix) echo "text untextured texture-missing duplicate-tile entity-off-floors light-reaches-nothing" ;;
    --texture | --camera | --scale | --size | --seed) echo "text" ;;
    --view) echo "words psx plan" ;;
    esac
}

# The kind of argument number $2 (1 is the first after the command) of command $1:
# "map", "tim", "png", "dir" for a folder, "file" for any file; nothing past the last.
_mapedit_cli_argument() {
    case $1:$2 in
    export:1 | regen:1 | regen:2 | info:1 | check:1 | check:2 | vram:1 | arrange:1) echo "map" ;;
    render:1 | dump:1 | apply:1 | apply:3) echo "map" ;;
    tim2png:1 | import-image:2) echo "tim" ;;
    tim2png:2 | import-image:1 | render:2) echo "png" ;;
    arrange:2 | reimport:1) echo "dir" ;;
    export:2 | apply:2) echo "file" ;;
    esac
}

_mapedit_cli() {
    # split: set by _init_completion -s, which takes --option=value apart
    # shellcheck disable=SC2034
    local cur prev words cword split
    _init_completion -s || return

    # The command is the first word that is neither an option nor an option's value;
    # the words after it that are not options are its arguments, and every word after
    # "--" is one.
    local command="" arguments=0 ended="" i
    for ((i = 1; i < cword; i++)); do
        if [[ -z $ended && ${words[i]} == -?* ]]; then
            if [[ ${words[i]} == -- ]]; then
                ended=1
            elif [[ -n $(_mapedit_cli_value "${words[i]}") ]]; then
                ((i++))
            fi
        elif [[ -z $command ]]; then
            command=${words[i]}
        else
            ((arguments++))
        fi
    done

    # The option before the word takes it as its value.
    local value
    [[ -z $ended ]] && value=$(_mapedit_cli_value "$prev")
    if [[ -n $value ]]; then
        case $value in
        dir) _filedir -d ;;
        file\ *) _filedir "${value#file }" ;;
        words\ * | text\ *) COMPREPLY=($(compgen -W "${value#* }" -- "$cur")) ;;
        esac
        return
    fi
    case $prev in
    -h | --help | -V | -v | --version) [[ -z $ended ]] && return ;;
    esac

    if [[ -z $command ]]; then
        if [[ -z $ended && $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$(_mapedit_cli_options "")" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$(_mapedit_cli_commands)" -- "$cur"))
        fi
        return
    fi

    if [[ -z $ended && $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_mapedit_cli_options "$command")" -- "$cur"))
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
