# Shell integration for bash. The terminal starts the user's bash as
# `bash --posix`, with ENV naming this file: in POSIX mode an interactive
# bash reads that file and no other start-up file. This file turns POSIX mode
# off again, reads the start-up files bash would have read, and then marks
# each prompt, each command with its exit status, and the working folder.
# Nothing here prints text of its own, even under `set -u`; reading the
# file again changes nothing that is already in place.

if [[ -n ${NIMBREL_BASH_INJECT-} ]]; then
  # POSIX mode turned inherit_errexit on as well; leaving the mode keeps it.
  builtin set +o posix
  builtin shopt -u inherit_errexit

  # ENV was the user's, for the shells they start.
  if [[ -n ${NIMBREL_BASH_ENV+set} ]]; then
    builtin export ENV="$NIMBREL_BASH_ENV"
  else
    builtin unset ENV
  fi
  # HISTFILE was exported only so that POSIX mode would not pick another
  # history file; bash does not export it.
  if [[ ${NIMBREL_BASH_UNEXPORT_HISTFILE-} == 1 ]]; then
    builtin export -n HISTFILE
  fi

  __nimbrel_flags=" $NIMBREL_BASH_INJECT "
  __nimbrel_rcfile=${NIMBREL_BASH_RCFILE-}
  builtin unset NIMBREL_BASH_INJECT NIMBREL_BASH_ENV NIMBREL_BASH_RCFILE NIMBREL_BASH_UNEXPORT_HISTFILE

  # The files bash reads, in its order: a login shell its profile files, any
  # other interactive shell the system's bashrc and then --rcfile's file or
  # ~/.bashrc. Each is read here at the top level, outside any loop or
  # function, so that its variables stay global and its `return` ends only
  # that file.
  __nimbrel_system_file=
  __nimbrel_user_file=
  if builtin shopt -q login_shell; then
    if [[ $__nimbrel_flags != *" --noprofile "* ]]; then
      __nimbrel_system_file=/etc/profile
      for __nimbrel_user_file in ~/.bash_profile ~/.bash_login ~/.profile ''; do
        [[ -r $__nimbrel_user_file && ! -d $__nimbrel_user_file ]] && break
      done
    fi
  elif [[ $__nimbrel_flags != *" --norc "* ]]; then
    __nimbrel_system_file=/etc/bash.bashrc
    __nimbrel_user_file=~/.bashrc
    # The file of --rcfile, its leading ~ expanded as the shell that ran the
    # command line would have, nothing else in it; a name without a "/" is
    # in the working folder, where source would look only after PATH.
    case $__nimbrel_rcfile in
      '') ;;
      '~') __nimbrel_user_file=$HOME ;;
      '~/'*) __nimbrel_user_file=$HOME/${__nimbrel_rcfile#'~/'} ;;
      */*) __nimbrel_user_file=$__nimbrel_rcfile ;;
      *) __nimbrel_user_file=./$__nimbrel_rcfile ;;
    esac
  fi
  [[ -r $__nimbrel_system_file && ! -d $__nimbrel_system_file ]] || __nimbrel_system_file=
  [[ -r $__nimbrel_user_file && ! -d $__nimbrel_user_file ]] || __nimbrel_user_file=
  __nimbrel_files=("$__nimbrel_system_file" "$__nimbrel_user_file")
  builtin unset __nimbrel_flags __nimbrel_rcfile __nimbrel_system_file __nimbrel_user_file

  if [[ -n ${__nimbrel_files[0]} ]]; then builtin source "${__nimbrel_files[0]}"; fi
  if [[ -n ${__nimbrel_files[1]} ]]; then builtin source "${__nimbrel_files[1]}"; fi
  builtin unset __nimbrel_files
fi

# The hooks need PS0 and PROMPT_COMMAND arrays (bash 5.1); an older bash
# goes without them.
if [[ $- == *i* ]] && ((BASH_VERSINFO[0] > 5 || (BASH_VERSINFO[0] == 5 && BASH_VERSINFO[1] >= 1))); then
  # OSC 133: where each prompt, its input and each command's output begin.
  __nimbrel_input_mark='\[\e]133;B\a\]'
  __nimbrel_output_mark='\e]133;C\a'
  __nimbrel_prompt_cursor=
  case ",${NIMBREL_SHELL_FEATURES-}," in
    *,cursor:blink,*) __nimbrel_prompt_cursor=$'\e[5 q' ;;
    *,cursor:steady,*) __nimbrel_prompt_cursor=$'\e[6 q' ;;
  esac
  # Back to the configured cursor before a command runs.
  [[ -n $__nimbrel_prompt_cursor ]] && __nimbrel_output_mark='\e[0 q'$__nimbrel_output_mark
  __nimbrel_title=
  [[ ,${NIMBREL_SHELL_FEATURES-}, == *,title,* ]] && __nimbrel_title=1

  # Sets __nimbrel_encoded to the bytes of $1, each outside the characters a
  # URL path keeps as they are written as %XX.
  __nimbrel_percent_encode() {
    local LC_ALL=C text=$1 encoded= char i
    if [[ $text != *[!/._~A-Za-z0-9-]* ]]; then
      __nimbrel_encoded=$text
      return 0
    fi
    for ((i = 0; i < ${#text}; i++)); do
      char=${text:i:1}
      case $char in
        [/._~A-Za-z0-9-]) encoded+=$char ;;
        *) builtin printf -v char '%%%02X' "'$char" && encoded+=$char ;;
      esac
    done
    __nimbrel_encoded=$encoded
  }

  # The working folder, as OSC 7 reports it and as the title shows it:
  # under the home folder with ~ in its place, without control characters,
  # which would end the title early.
  __nimbrel_report_folder() {
    local host folder=${PWD-} home=${HOME-}
    __nimbrel_percent_encode "${HOSTNAME-}"
    host=$__nimbrel_encoded
    __nimbrel_percent_encode "$folder"
    builtin printf '\e]7;file://%s%s\a' "$host" "$__nimbrel_encoded"
    [[ -n $__nimbrel_title ]] || return 0
    if [[ -n $home && $home != / && ($folder == "$home" || $folder == "$home"/*) ]]; then
      folder="~${folder#"$home"}"
    fi
    builtin printf '\e]2;%s\a' "${folder//[[:cntrl:]]/}"
  }

  # The command number of the next command (the prompt's \#): it grows only
  # when a command line was run, so a changed number means a command ended.
  __nimbrel_command_number() {
    __nimbrel_number='\#'
    __nimbrel_number=${__nimbrel_number@P}
  }

  # First in PROMPT_COMMAND, while $? is still the command's status, which
  # it hands on to the user's prompt commands.
  __nimbrel_prompt_start() {
    local status=$? before=$__nimbrel_number
    __nimbrel_command_number
    [[ $__nimbrel_number == "$before" ]] || builtin printf '\e]133;D;%s\a' "$status"
    return "$status"
  }

  # Last in PROMPT_COMMAND, after the user's prompt commands changed PS0 or
  # PS1 as they like: the marks go back to the end of each.
  __nimbrel_prompt_end() {
    local status=$?
    __nimbrel_report_folder
    builtin printf '%s' "$__nimbrel_prompt_cursor"
    PS0=${PS0-}
    PS0=${PS0//"$__nimbrel_output_mark"/}$__nimbrel_output_mark
    PS1=${PS1-}
    PS1=${PS1//"$__nimbrel_input_mark"/}$__nimbrel_input_mark
    builtin printf '\e]133;A\a'
    return "$status"
  }

  # The user's prompt commands, scalar or array, between the two hooks.
  __nimbrel_install() {
    local -a commands=()
    local command
    for command in "${PROMPT_COMMAND[@]}"; do
      case $command in
        '' | __nimbrel_prompt_start | __nimbrel_prompt_end) ;;
        *) commands+=("$command") ;;
      esac
    done
    PROMPT_COMMAND=(__nimbrel_prompt_start "${commands[@]}" __nimbrel_prompt_end)
    __nimbrel_command_number
  }
  __nimbrel_install
fi
