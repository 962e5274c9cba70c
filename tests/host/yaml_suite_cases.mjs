// Turns the YAML test suite package into one plain file the C++ test reads:
// for each case a line "<id>#<n> <valid|error> <byte count>", then the case's
// YAML bytes and a line feed.
//   node yaml_suite_cases.mjs <package folder> <output file>
import { writeFileSync } from 'node:fs'
import { pathToFileURL } from 'node:url'
import path from 'node:path'

const [packageDir, output] = process.argv.slice(2)
const suite = (await import(pathToFileURL(path.join(packageDir, 'index.js')).href)).default
const parts = []
for (const test of suite) {
  test.cases.forEach((c, n) => {
    const bytes = Buffer.from(c.yaml, 'utf8')
    parts.push(Buffer.from(`${test.id}#${n} ${c.fail ? 'error' : 'valid'} ${bytes.length}\n`), bytes, Buffer.from('\n'))
  })
}
writeFileSync(output, Buffer.concat(parts))
