// The totals of the counting function: the sums, one row per counted input path, one row
// per file type.

import { Table } from '@mantine/core';

import { count_files_tables, human_readable_byte_size } from '../../lib';
import { usePassingProps } from '../../state';

const K = 'app.zelths.file.count_files.';

export function CountFilesOutput({ output }: { output: unknown }) {
  const { T } = usePassingProps();
  const { total, paths, types } = count_files_tables(output);
  const size_sum = total.file_size_sum;
  return (
    <div className="task-result-table">
      <Table aria-label="Count Files - Total" mb="md">
        <Table.Thead>
          <Table.Tr>
            <Table.Th>{T(`${K}total_sum`)}</Table.Th>
            <Table.Th />
          </Table.Tr>
        </Table.Thead>
        <Table.Tbody>
          <Table.Tr>
            <Table.Td>{T(`${K}dir_quantity`)}</Table.Td>
            <Table.Td>{String(total.dir_quantity ?? '')}</Table.Td>
          </Table.Tr>
          <Table.Tr>
            <Table.Td>{T(`${K}file_quantity`)}</Table.Td>
            <Table.Td>{String(total.file_quantity ?? '')}</Table.Td>
          </Table.Tr>
          <Table.Tr>
            <Table.Td>{T(`${K}file_type_quantity`)}</Table.Td>
            <Table.Td>{String(total.file_type_quantity ?? '')}</Table.Td>
          </Table.Tr>
          <Table.Tr>
            <Table.Td>{T(`${K}total_size`)}</Table.Td>
            <Table.Td>{`${human_readable_byte_size(size_sum)} (${String(size_sum ?? '')} bytes)`}</Table.Td>
          </Table.Tr>
        </Table.Tbody>
      </Table>
      <Table aria-label="Count Files - Paths" mb="md">
        <Table.Thead>
          <Table.Tr>
            <Table.Th>{T(`${K}file_path`)}</Table.Th>
            <Table.Th>{T(`${K}dir_quantity`)}</Table.Th>
            <Table.Th>{T(`${K}file_quantity`)}</Table.Th>
            <Table.Th>{T(`${K}file_size_sum`)}</Table.Th>
          </Table.Tr>
        </Table.Thead>
        <Table.Tbody>
          {paths.map((row) => (
            <Table.Tr key={row.path}>
              <Table.Td>{row.path}</Table.Td>
              <Table.Td>{String(row.dir_quantity ?? '')}</Table.Td>
              <Table.Td>{String(row.file_quantity ?? '')}</Table.Td>
              <Table.Td>{human_readable_byte_size(row.file_size_sum)}</Table.Td>
            </Table.Tr>
          ))}
        </Table.Tbody>
      </Table>
      <Table aria-label="Count Files File Types">
        <Table.Thead>
          <Table.Tr>
            <Table.Th>{T(`${K}file_type`)}</Table.Th>
            <Table.Th>{T(`${K}file_quantity`)}</Table.Th>
            <Table.Th>{T(`${K}total_size`)}</Table.Th>
          </Table.Tr>
        </Table.Thead>
        <Table.Tbody>
          {types.map((row) => (
            <Table.Tr key={row.type}>
              <Table.Td>{row.type}</Table.Td>
              <Table.Td>{String(row.quantity ?? '')}</Table.Td>
              <Table.Td>{human_readable_byte_size(row.size)}</Table.Td>
            </Table.Tr>
          ))}
        </Table.Tbody>
      </Table>
    </div>
  );
}
