import { Center, Loader } from '@mantine/core';

// Shown while a page's code loads.
export function PageSpinner() {
  return (
    <Center h="100vh" w="100%" data-testid="page-spinner">
      <Loader />
    </Center>
  );
}
