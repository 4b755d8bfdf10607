# Shell integration for fish. The terminal puts its integration folder first
# in XDG_DATA_DIRS so that fish reads this file; it takes the folder out
# again and, in an interactive shell, marks each prompt, each command with
# its exit status, and the working folder. The title stays fish's own
# (fish_title). Nothing here prints text of its own; reading the file again
# changes nothing that is already in place.

if set -q NIMBREL_SHELL_INTEGRATION_XDG_DIR
    set -l kept
    set -l found
    for dir in (string split : -- "$XDG_DATA_DIRS")
        if test -z "$found" -a "$dir" = "$NIMBREL_SHELL_INTEGRATION_XDG_DIR"
            set found 1
        else
            set -a kept $dir
        end
    end
    set -gx XDG_DATA_DIRS (string join : -- $kept)
    set -e NIMBREL_SHELL_INTEGRATION_XDG_DIR
end

if status is-interactive
    set -l features (string split , -- "$NIMBREL_SHELL_FEATURES")
    set -g __nimbrel_prompt_description 'the prompt, its input marked for the terminal'
    # OSC 133: where each prompt, its input and each command's output begin.
    set -g __nimbrel_output_mark \e']133;C'\a
    set -g __nimbrel_prompt_cursor
    if contains cursor:blink $features
        set __nimbrel_prompt_cursor \e'[5 q'
    else if contains cursor:steady $features
        set __nimbrel_prompt_cursor \e'[6 q'
    end
    # Back to the configured cursor before a command runs.
    if test -n "$__nimbrel_prompt_cursor"
        set __nimbrel_output_mark \e'[0 q'$__nimbrel_output_mark
    end

    function __nimbrel_preexec --on-event fish_preexec
        set -g __nimbrel_running 1
        printf '%s' $__nimbrel_output_mark
    end

    function __nimbrel_postexec --on-event fish_postexec
        set -l exit_status $status
        if set -q __nimbrel_running
            set -e __nimbrel_running
            printf '\e]133;D;%s\a' $exit_status
        end
    end

    function __nimbrel_prompt --on-event fish_prompt
        printf '\e]7;file://%s%s\a' (string escape --style=url -- $hostname) (string escape --style=url -- $PWD)
        printf '%s' $__nimbrel_prompt_cursor
        # The input mark follows the prompt, whichever fish_prompt the
        # user's files defined last: theirs runs inside ours, which its
        # description tells apart.
        set -l description (functions --details --verbose fish_prompt)[5]
        if functions -q fish_prompt; and test "$description" != "$__nimbrel_prompt_description"
            functions -e __nimbrel_user_prompt
            functions -c fish_prompt __nimbrel_user_prompt
            function fish_prompt --description $__nimbrel_prompt_description
                __nimbrel_user_prompt
                printf '\e]133;B\a'
            end
        end
        printf '\e]133;A\a'
    end
end
