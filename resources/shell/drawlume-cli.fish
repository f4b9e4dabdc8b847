# fish completion for drawlume-cli. The looks come from `drawlume-cli list`, so they are always
# those of the installed program.

set -l commands list apply sheet check-models help

complete -c drawlume-cli -f -n "not __fish_seen_subcommand_from $commands" -a "$commands"
complete -c drawlume-cli -f -n "not __fish_seen_subcommand_from $commands" -l help -s h -d 'Show the usage'
complete -c drawlume-cli -f -n "not __fish_seen_subcommand_from $commands" -l version -d 'Show the version'
complete -c drawlume-cli -f -n "__fish_seen_subcommand_from list check-models" -l json -d 'One JSON document'

complete -c drawlume-cli -n "__fish_seen_subcommand_from apply" -a "(drawlume-cli list 2>/dev/null | string split -f 1 ' ')"
complete -c drawlume-cli -n "__fish_seen_subcommand_from apply" -l all -d 'Every look'
complete -c drawlume-cli -n "__fish_seen_subcommand_from apply" -l format -x -a 'jpg png webp' -d 'Format for standard output'
complete -c drawlume-cli -n "__fish_seen_subcommand_from apply" -s j -l jobs -x -d 'Results made at a time'
complete -c drawlume-cli -n "__fish_seen_subcommand_from apply" -l quiet -d 'Show no progress'
complete -c drawlume-cli -n "__fish_seen_subcommand_from apply" -l detail -x -a 'standard high full' -d 'How finely looks are drawn'
complete -c drawlume-cli -n "__fish_seen_subcommand_from apply" -l strength -x -d 'Mix with the photo (0-100)'
complete -c drawlume-cli -n "__fish_seen_subcommand_from apply" -l keep-colors -d "Keep the photo's colours"
complete -c drawlume-cli -n "__fish_seen_subcommand_from apply sheet" -s o -l output -r -d 'Where results go'
complete -c drawlume-cli -n "__fish_seen_subcommand_from apply sheet" -l force -d 'Replace files that exist'
complete -c drawlume-cli -n "__fish_seen_subcommand_from sheet" -l columns -x -d 'Columns'
complete -c drawlume-cli -n "__fish_seen_subcommand_from sheet" -l cell -x -d 'Cell side in pixels'
complete -c drawlume-cli -n "__fish_seen_subcommand_from sheet" -l quality -x -d 'JPEG or WebP quality'
