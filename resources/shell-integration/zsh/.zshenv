# Shell integration for zsh. The terminal points ZDOTDIR at this folder so
# that zsh reads this file first: it puts the user's ZDOTDIR back, so that
# zsh reads the user's other start-up files from where it would have, reads
# the user's .zshenv, and in an interactive shell loads the hooks.

# This folder, found before the user's file can change the options.
typeset -g __nimbrel_folder=${${(%):-%x}:A:h}

# Read once: only while ZDOTDIR still names this folder.
if [[ -n ${ZDOTDIR-} && ${ZDOTDIR:A} == $__nimbrel_folder ]]; then
  if (( ${+NIMBREL_ZSH_ZDOTDIR} )); then
    ZDOTDIR=$NIMBREL_ZSH_ZDOTDIR
    builtin unset NIMBREL_ZSH_ZDOTDIR
  else
    builtin unset ZDOTDIR
  fi

  # A ZDOTDIR naming this folder again would read this file once more.
  typeset -g __nimbrel_user_file="${ZDOTDIR:-$HOME}/.zshenv"
  if [[ -r $__nimbrel_user_file && ${__nimbrel_user_file:A} != "$__nimbrel_folder/.zshenv" ]]; then
    builtin source "$__nimbrel_user_file"
  fi

  if [[ -o interactive ]]; then
    builtin source "$__nimbrel_folder/nimbrel-integration"
  fi
fi
builtin unset __nimbrel_folder __nimbrel_user_file
