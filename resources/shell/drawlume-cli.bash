# bash completion for drawlume-cli. The looks come from `drawlume-cli list`, so they are always
# those of the installed program.

_drawlume_cli() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=${COMP_WORDS[COMP_CWORD - 1]}
  local command=${COMP_WORDS[1]}
  COMPREPLY=()

  if ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W 'list apply sheet check-models help --help --version' \
      -- "$current")
    return
  fi
  case $previous in
    --detail)
      mapfile -t COMPREPLY < <(compgen -W 'standard high full' -- "$current")
      return
      ;;
    --format)
      mapfile -t COMPREPLY < <(compgen -W 'jpg png webp' -- "$current")
      return
      ;;
    -o | --output)
      mapfile -t COMPREPLY < <(compgen -f -- "$current")
      return
      ;;
    -j | --jobs | --strength | --columns | --cell | --quality)
      return
      ;;
  esac
  case $command in
    list | check-models)
      mapfile -t COMPREPLY < <(compgen -W '--json' -- "$current")
      ;;
    apply)
      if [[ $current == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--all -o --output --format --jobs --quiet --detail
          --strength --keep-colors --force --' -- "$current")
      elif ((COMP_CWORD == 2)); then
        local looks
        looks=$("${COMP_WORDS[0]}" list 2>/dev/null | cut -d ' ' -f 1)
        mapfile -t COMPREPLY < <(compgen -W "$looks" -f -- "$current")
      else
        mapfile -t COMPREPLY < <(compgen -f -- "$current")
      fi
      ;;
    sheet)
      if [[ $current == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-o --output --columns --cell --quality --force --' \
          -- "$current")
      else
        mapfile -t COMPREPLY < <(compgen -f -- "$current")
      fi
      ;;
  esac
}
complete -o filenames -F _drawlume_cli drawlume-cli
